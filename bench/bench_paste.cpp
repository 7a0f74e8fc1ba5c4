#include <QApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <benchmark/benchmark.h>
#include <functional>

#include "main/Form1.h"
#include "main/WebForms.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/Keyboard.h"
#include "platform/MsgBox.h"
#include "platform/UserConfig.h"
#include "platform/WebBrowser.h"
#include "support/Headless.h"

namespace {
// The page counts the changes of its text area, one a key, and its title turns to "done" at the
// count the benchmark expects; reading the value at every key would cost the page its length.
const QString PostingPage =
    QStringLiteral("<!DOCTYPE html><html><head><title>0</title></head><body>"
                   "<form action='/reply' method='post'><input type='text' name='subject'>"
                   "<textarea name='message' id='message' rows='20' cols='80'></textarea></form>"
                   "<script>const m = document.getElementById('message');"
                   "m.addEventListener('input', () => {"
                   "  const typed = Number(m.dataset.typed) + 1; m.dataset.typed = typed;"
                   "  if (typed == m.dataset.expected) document.title = 'done'; });</script>"
                   "</body></html>");

bool RunUntil(const std::function<bool()> &condition, int timeoutMs = 600000) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired())
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

// A message of lines of 70 characters, length characters in all.
QString Message(int length) {
  const QString line =
      QStringLiteral("Plus + caret ^ percent % tilde ~ (parens) {braces} [brackets] \"q\"!");
  QString text;
  while (text.size() < length)
    text += line.left(68) + QStringLiteral("\r\n");
  text.truncate(length);
  if (text.endsWith(u'\r'))
    text[text.size() - 1] = u'.';
  return text;
}

// The main window on a data folder and settings of its own, showing the posting page.
class Window {
public:
  Window() {
    DataFolder::SetForTesting(data.path());
    UserConfig::SetForTesting(config.path());
    form = &Forms::Load<Form1>();
    form->Show();
    form->activateWindow();
    RunUntil([this] { return QApplication::activeWindow() == form; });
    bool loaded = false;
    QObject::connect(form->WebBrowser1->page(), &QWebEnginePage::loadFinished,
                     [&loaded] { loaded = true; });
    form->WebBrowser1->setHtml(PostingPage, QUrl("http://127.0.0.1/"));
    RunUntil([&loaded] { return loaded; });
    // A freshly loaded page drops keys until it has been drawn, which a user never notices; a
    // short message pasted until it arrives whole gets past that.
    form->txtMessage->SetText(QStringLiteral("warm-up"));
    do {
      Clear(9);
      form->cmdPaste[3]->click();
    } while (!RunUntil([this] { return !Keyboard::Pending() && Done(); }, 10000));
  }

  ~Window() {
    Forms::Unload<Form1>();
    DataFolder::SetForTesting(QString());
    UserConfig::SetForTesting(QString());
  }

  // Empties the text area and puts the page's focus in it, as the user's click does.
  void Clear(int expected) {
    form->WebBrowser1->RunScript(QString("(m => { m.value = ''; m.focus(); document.title = "
                                         "'empty'; m.dataset.typed = 0; m.dataset.expected = %1; })"
                                         "(document.getElementById('message'))")
                                     .arg(expected));
    RunUntil([this] { return form->WebBrowser1->title() == "empty"; });
  }

  bool Done() const { return form->WebBrowser1->title() == "done"; }
  int Length() const {
    return form->WebBrowser1->RunScript("document.getElementById('message').value.length")
        .value_or(-1)
        .toInt();
  }

  QTemporaryDir data, config;
  MsgBoxRecorder boxes;
  Form1 *form = nullptr;
};

Window *window = nullptr;

void Lengths(benchmark::internal::Benchmark *b) {
  for (int length : {2500, 5000, 10000, 20000})
    b->Arg(length);
  b->Complexity(benchmark::oN)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// From the click on Paste Message until the text area holds the whole outgoing text.
void BM_PasteMessage(benchmark::State &state) {
  Form1 &f = *window->form;
  f.txtMessage->SetText(Message(int(state.range(0))));
  const int expected = int(QString(f.txtMessage->Text() + "\r\n\r\n").replace("\r\n", "\n").size());
  for (auto _ : state) {
    state.PauseTiming();
    window->Clear(expected);
    f.txtMessage->setFocus();
    state.ResumeTiming();
    f.cmdPaste[3]->click();
    if (!RunUntil([&] { return !Keyboard::Pending() && window->Done(); }) ||
        window->Length() != expected) {
      state.SkipWithError("the text area did not receive the whole message");
      break;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PasteMessage)->Apply(Lengths);

// Baseline: the same text set through the document in one call, as Auto-Insert writes it.
void BM_SetThroughDocument(benchmark::State &state) {
  Form1 &f = *window->form;
  const QString text = Message(int(state.range(0))) + "\r\n\r\n";
  for (auto _ : state) {
    state.PauseTiming();
    window->Clear(-1);
    state.ResumeTiming();
    if (!WebForms::SetFormFieldValue(f.WebBrowser1->Document(), 0, 1, text)) {
      state.SkipWithError("the text area did not take the message");
      break;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetThroughDocument)->Apply(Lengths);

// The browser's own share: the page inserts the same text one character at a time with its own
// editing command, no key involved. Each insertion into the text area costs more the longer its
// text, so this grows with the square of the length, as Paste Message does.
void BM_PageInsertsOneAtATime(benchmark::State &state) {
  Form1 &f = *window->form;
  const QString text = Message(int(state.range(0))).replace("\r\n", "\n") + "\n\n";
  const QString script =
      QStringLiteral("(text => { const m = document.getElementById('message');"
                     " for (const c of text) document.execCommand('insertText', false, c);"
                     " return m.value.length; })(%1)")
          .arg(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
                   .mid(1)
                   .chopped(1));
  for (auto _ : state) {
    state.PauseTiming();
    window->Clear(-1);
    state.ResumeTiming();
    if (f.WebBrowser1->RunScript(script, 600000).value_or(-1).toInt() != text.size()) {
      state.SkipWithError("the text area did not take the message");
      break;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PageInsertsOneAtATime)->Apply(Lengths);

// Our own share: the same keys typed into a multi-line box of the program, one a key, as
// Paste Message types them.
void BM_TypeIntoOwnBox(benchmark::State &state) {
  QPlainTextEdit box;
  box.show();
  box.activateWindow();
  box.setFocus();
  if (!RunUntil([&box] { return QApplication::focusWidget() == &box; }, 10000)) {
    state.SkipWithError("the box did not get the focus");
    return;
  }
  const QString text = Message(int(state.range(0)));
  const QString expected = QString(text).replace("\r\n", "\n");
  for (auto _ : state) {
    state.PauseTiming();
    box.clear();
    state.ResumeTiming();
    Keyboard::SendKeys(text);
    if (!RunUntil([] { return !Keyboard::Pending(); }) || box.toPlainText() != expected) {
      state.SkipWithError("the box did not receive the whole message");
      break;
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TypeIntoOwnBox)->Apply(Lengths);

// Baseline: the same text put into the box in one call.
void BM_SetOwnBox(benchmark::State &state) {
  QPlainTextEdit box;
  const QString text = Message(int(state.range(0))).replace("\r\n", "\n");
  for (auto _ : state) {
    state.PauseTiming();
    box.clear();
    state.ResumeTiming();
    box.setPlainText(text);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetOwnBox)->Apply(Lengths);
} // namespace

int main(int argc, char **argv) {
  PrepareHeadless();
  QApplication app(argc, argv);
  Clock::UseTestTime();
  benchmark::Initialize(&argc, argv);
  Window w;
  window = &w;
  benchmark::RunSpecifiedBenchmarks();
  window = nullptr;
  benchmark::Shutdown();
  return 0;
}
