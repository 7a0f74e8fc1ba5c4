#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "main/FieldLocator.h"
#include "platform/WebBrowser.h"
#include "support/Headless.h"
#include "support/LocalHttpServer.h"

namespace {
// A forum page of `forms` forms of about 2.5 KB each, 5 MB for 2,000 forms; only the last holds a
// text area, so every search runs through the whole page.
QString Page(int forms) {
  const QString filler =
      QString("Lorem ipsum <b>dolor</b> sit amet, consectetur adipiscing. ").repeated(36);
  QString html = "<body class=\"forum\">";
  for (int i = 0; i < forms; ++i) {
    html += "<div class=\"post\"><p>" + filler +
            "</p><FORM action=\"/search\" method=\"get\">"
            "<input type=\"hidden\" name=\"id\" value=\"" +
            QString::number(i) +
            "\">"
            "<INPUT type=\"text\" name=\"q\"><select name=\"in\"><option>all</option></select>"
            "<input type=\"submit\" value=\"Go\"></FORM></div>";
  }
  html += "<form action=\"/reply\"><input type=\"text\" name=\"subject\">"
          "<textarea name=\"message\"></textarea></form></body>";
  return html;
}

void Sizes(benchmark::internal::Benchmark *b) {
  for (int forms : {125, 250, 500, 1000, 2000})
    b->Arg(forms);
  b->Complexity(benchmark::oN)->MinTime(0.05)->Unit(benchmark::kMillisecond);
}

void BM_InsertBreaks(benchmark::State &state) {
  const QString html = Page(int(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(FieldLocator::InsertBreaks(html, false));
  state.SetComplexityN(html.size());
  state.SetBytesProcessed(state.iterations() * html.size() * sizeof(QChar));
}
BENCHMARK(BM_InsertBreaks)->Apply(Sizes);

void BM_FindForm(benchmark::State &state) {
  const QStringList lines =
      FieldLocator::InsertBreaks(Page(int(state.range(0))), false).split("\r\n");
  for (auto _ : state)
    benchmark::DoNotOptimize(FieldLocator::FindForm(lines));
  state.SetComplexityN(lines.size());
}
BENCHMARK(BM_FindForm)->Apply(Sizes);

// The whole search as Auto-Insert runs it, through the scratch file.
void BM_FindMessageFormAndField(benchmark::State &state) {
  const QString html = Page(int(state.range(0)));
  QTemporaryDir dir;
  const QString scratch = dir.filePath("htmltemp.txt");
  const auto outer = [&html](QString *out) {
    *out = html;
    return true;
  };
  for (auto _ : state) {
    const short form = FieldLocator::FindMessageForm(outer, outer, scratch);
    benchmark::DoNotOptimize(FieldLocator::FindMessageField(form, scratch));
  }
  state.SetComplexityN(html.size());
}
BENCHMARK(BM_FindMessageFormAndField)->Apply(Sizes);

// The baseline: the browser handing over the body's outer HTML of the same page, served from this
// machine, which the search always waits for first.
void BM_BrowserBodyOuterHtml(benchmark::State &state) {
  LocalHttpServer server;
  server.route("/page", "<html><head><title>Forum</title></head>" +
                            Page(int(state.range(0))).toUtf8() + "</html>");
  WebBrowser browser;
  browser.resize(800, 600);
  browser.show();
  bool loaded = false;
  QObject::connect(&browser, &WebBrowser::DownloadComplete, [&] { loaded = true; });
  browser.Navigate(server.url("/page").toString());
  if (!WaitUntil([&] { return loaded; }, 60000)) {
    state.SkipWithError("the page did not load");
    return;
  }
  QString html;
  for (auto _ : state) {
    if (!browser.Document()->BodyOuterHTML(&html)) {
      state.SkipWithError("no body");
      break;
    }
    benchmark::DoNotOptimize(html);
  }
  state.SetComplexityN(html.size());
}
BENCHMARK(BM_BrowserBodyOuterHtml)->Apply(Sizes);
} // namespace

// The browser runs headless, as in the tests.
int main(int argc, char **argv) {
  PrepareHeadless();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
