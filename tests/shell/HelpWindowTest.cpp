#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QWebEnginePage>
#include <QWindow>
#include <functional>
#include <optional>

#include "common/Settings.h"
#include "main/Form3.h"
#include "platform/WebBrowser.h"
#include "shell/Form8.h"
#include "shell/frmAbout.h"
#include "support/Fixtures.h"
#include "support/MainWindow.h"
#include "support/UnderX.h"
#include "support/XDesktop.h"
#include "templates/frmCustom.h"

namespace {

class HelpWindowTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Forms::Unload<Form8>();
  }
  void TearDown() override {
    Forms::Unload<frmAbout>();
    Forms::Unload<Form3>();
    Forms::Unload<frmCustom>();
    Forms::Unload<Form8>();
    MainWindowTest::TearDown();
  }

  // The document the build put beside the program.
  void shipHelp() {
    ASSERT_TRUE(QFile::exists(POSTWRIGHT_SHIPPED_HELP));
    ASSERT_TRUE(QFile::copy(POSTWRIGHT_SHIPPED_HELP, dataPath("Help.rtf")));
  }
  void restart() {
    Forms::Unload<Form8>();
    Forms::Unload<Form1>();
    load();
  }
  void viewHelp() { form().aboutMenuItem->Item(0)->trigger(); }
  static Form8 *help() { return Forms::Loaded<Form8>(); }
  bool helpShown() { return help() && help()->Visible(); }
  bool topmost() { return help()->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
  static bool inBand(const QWidget *window) {
    return window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
  }
};

TEST_F(HelpWindowTest, FirstStartShowsTheShippedHelpAboveTheMainWindow) {
  shipHelp();
  load();
  // Shown during the main window's load, before the main window itself.
  ASSERT_TRUE(helpShown());
  EXPECT_FALSE(form().Visible());
  EXPECT_TRUE(topmost());
  EXPECT_EQ(help()->Caption(), "Readme/Help");
  EXPECT_EQ(help()->Check1->Caption(), "Show at Startup");
  EXPECT_EQ(help()->Check1->Value(), 1);

  const QString text = help()->rtf1->Text();
  EXPECT_TRUE(text.startsWith("Postwright Help\n")) << text.left(40).toStdString();
  for (const QString &topic : {"Auto-Insert", "Paste", "Saved messages", "Your Forums",
                               "Watched posts and new replies", "Templates", "Formats"})
    EXPECT_TRUE(text.contains("\n" + topic + "\n")) << topic.toStdString();
  // No markup of the file shows as text.
  EXPECT_FALSE(text.contains('\\') || text.contains('{') || text.contains('}'));
  EXPECT_TRUE(text.contains(QString::fromUtf8("File \u2192 New Message")));
  // Headings are bold and larger than the text under them.
  const QTextDocument *doc = help()->rtf1->document();
  QTextBlock heading = doc->begin();
  while (heading.isValid() && heading.text() != "Auto-Insert")
    heading = heading.next();
  ASSERT_TRUE(heading.isValid());
  const QTextCharFormat headingFormat = heading.begin().fragment().charFormat();
  const QTextCharFormat bodyFormat = heading.next().begin().fragment().charFormat();
  EXPECT_EQ(headingFormat.fontWeight(), QFont::Bold);
  EXPECT_EQ(bodyFormat.fontWeight(), QFont::Normal);
  EXPECT_GT(headingFormat.fontPointSize(), bodyFormat.fontPointSize());

  Forms::Show<Form1>();
  EXPECT_TRUE(helpShown());
  EXPECT_TRUE(topmost());
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

// What the user opens while the help window is up comes up above it; the main window, shown
// after it at start-up, stays under it. Closing the help window takes the others out of the
// band, and leaves them open.
TEST_F(HelpWindowTest, WhatOpensWhileTheHelpIsUpComesUpAboveItTillItCloses) {
  LocalHttpServer server;
  server.route("/opener", Page("Opener", "<a id='blank' href='/popup' target='_blank'>new</a>"));
  server.route("/popup", Page("Popup", "<p>popup</p>"));
  writeData("messages.txt", "saved|subject\r\n");
  shipHelp();
  Form1 &f = load();
  ASSERT_TRUE(helpShown());
  f.Show();
  const auto popup = [] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (qobject_cast<WebBrowser *>(w) && w->isWindow() && w->isVisible())
        return w;
    return static_cast<QWidget *>(nullptr);
  };
  const struct {
    const char *name;
    std::function<QWidget *()> open;
  } cases[] = {
      {"About",
       [&]() -> QWidget * {
         f.mnuAboutItem->Item(0)->trigger();
         return Forms::Loaded<frmAbout>();
       }},
      {"Saved Messages",
       [&]() -> QWidget * {
         f.cmdLoad->click();
         return Forms::Loaded<Form3>();
       }},
      {"the template editor",
       [&]() -> QWidget * {
         f.cmdOptions->click();
         return Forms::Loaded<frmCustom>();
       }},
      {"a page's new window",
       [&] {
         // The main window's own first page may still be loading: only the opener's end counts.
         QObject scope;
         bool loaded = false;
         QObject::connect(f.WebBrowser1->page(), &QWebEnginePage::loadFinished, &scope,
                          [&](bool ok) {
                            loaded = ok && f.WebBrowser1->page()->url() == server.url("/opener");
                          });
         f.WebBrowser1->Navigate(server.url("/opener").toString());
         EXPECT_TRUE(WaitUntil([&] { return loaded; }));
         f.Check1->SetValue(0);
         f.WebBrowser1->Document()->Call(
             "function () { document.getElementById('blank').click(); }");
         EXPECT_TRUE(WaitUntil([&] { return popup() != nullptr; }));
         return popup();
       }},
  };
  QList<QPointer<QWidget>> opened;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QWidget *window = c.open();
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_TRUE(inBand(window));
    opened << window;
  }
  EXPECT_TRUE(inBand(help()));
  EXPECT_FALSE(inBand(&f));

  help()->close();
  for (const QPointer<QWidget> &window : opened) {
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(inBand(window));
  }
  delete opened.last();
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(HelpWindowTest, UntickingWritesZeroAndTheMenuStillOpensIt) {
  shipHelp();
  load();
  ASSERT_TRUE(helpShown());
  help()->Check1->click();
  EXPECT_EQ(Settings::Get("Settings", "showHelp", "absent"), "0");
  help()->Check1->click();
  EXPECT_EQ(Settings::Get("Settings", "showHelp", "absent"), "1");
  help()->Check1->click(); // unticked again

  restart();
  EXPECT_EQ(help(), nullptr);
  viewHelp();
  ASSERT_TRUE(helpShown());
  EXPECT_TRUE(topmost());
  EXPECT_EQ(help()->Check1->Value(), 0);

  // The close box unloads it; the menu loads it afresh.
  Form8 *first = help();
  first->close();
  EXPECT_EQ(help(), nullptr);
  viewHelp();
  ASSERT_TRUE(helpShown());
  EXPECT_NE(help(), first);
}

struct StoredCase {
  const char *stored;
  bool atStartup;
  int box; // the box's value when opened from the menu
};

class HelpSetting : public HelpWindowTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(HelpSetting, OnlyOneExactlyOpensAtStartUp) {
  shipHelp();
  Settings::Save("Settings", "showHelp", GetParam().stored);
  load();
  EXPECT_EQ(helpShown(), GetParam().atStartup);
  viewHelp();
  ASSERT_TRUE(helpShown());
  EXPECT_EQ(help()->Check1->Value(), GetParam().box);
  // Opening it writes nothing of its own.
  EXPECT_EQ(Settings::Get("Settings", "showHelp", "absent"),
            GetParam().box == 1 ? QString(GetParam().stored) : QString::number(GetParam().box));
}

void PrintTo(const StoredCase &c, std::ostream *os) { *os << '"' << c.stored << '"'; }

INSTANTIATE_TEST_SUITE_P(Stored, HelpSetting,
                         ::testing::Values(StoredCase{"1", true, 1}, StoredCase{" 1", false, 1},
                                           StoredCase{"", false, 1}, StoredCase{"0", false, 0},
                                           StoredCase{"2", false, 2}, StoredCase{"3", false, 1},
                                           StoredCase{"-1", false, 1}, StoredCase{"1.5", false, 1},
                                           StoredCase{"yes", false, 1}));

TEST_F(HelpWindowTest, WithoutTheDocumentNothingIsShown) {
  load();
  ASSERT_NE(help(), nullptr);
  EXPECT_FALSE(helpShown());
  // A document that arrives later is not looked for again in this run.
  shipHelp();
  viewHelp();
  EXPECT_FALSE(helpShown());
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

// The search ignores letter case; the document is read under the name the folder gives it.
TEST_F(HelpWindowTest, TheDocumentIsShownWhateverTheCaseOfItsName) {
  for (const char *name : {"help.rtf", "HELP.RTF", "hElP.rTf"}) {
    SCOPED_TRACE(name);
    writeData(name, "{\\rtf1 Help under " + QByteArray(name) + "}");
    Settings::Save("Settings", "showHelp", "0");
    restart();
    viewHelp();
    ASSERT_TRUE(helpShown());
    EXPECT_TRUE(topmost());
    EXPECT_EQ(help()->rtf1->Text(), QString("Help under ") + name);
    EXPECT_EQ(help()->Check1->Value(), 0);
    ASSERT_TRUE(QFile::remove(dataPath(name)));
  }
}

} // namespace

TEST_F(HelpWindowTest, OnlyTheStoredValueGreysTheBoxAndClicksTickOrClearIt) {
  shipHelp();
  Settings::Save("Settings", "showHelp", "2");
  load();
  viewHelp();
  ASSERT_TRUE(helpShown());
  ASSERT_EQ(help()->Check1->Value(), 2);
  QStringList written;
  for (int i = 0; i < 3; ++i) {
    help()->Check1->click();
    written << Settings::Get("Settings", "showHelp", "absent");
  }
  EXPECT_EQ(written, QStringList({"1", "0", "1"}));
}

using namespace XDesktop;

namespace {

// The help window up at start-up above the main window, on an X server with a window manager;
// what is checked is what the window manager reports and does, and the user's input comes as
// real clicks.
class DISABLED_HelpOnTheDesktop : public HelpWindowTest {
protected:
  void SetUp() override {
    HelpWindowTest::SetUp();
    shipHelp();
    load().Show();
    ASSERT_TRUE(help());
    ASSERT_TRUE(WaitUntil([&] { return managed(*help()) && comesForward(form()); }));
    ASSERT_TRUE(Above(Of(*help())));
    ASSERT_GT(Level(Of(*help())), Level(Of(form())));
  }
  // Managed, and framed as far as the program knows, so that where it and its frame are is known.
  static bool managed(const QWidget &window) {
    return Level(Of(window)) >= 0 && window.frameGeometry() != window.geometry();
  }
  // Active, as the window manager reports it and as the program took it: a window the program
  // shows asks to be activated once it is mapped, and that request has gone out by then.
  static bool active(const QWidget &window) {
    return Active() == Of(window) && QApplication::activeWindow() == &window;
  }
  // Managed and active: the window manager brought it forward, or it came up so.
  static bool comesForward(const QWidget &window) { return managed(window) && active(window); }
  static bool minimised(const QWidget &window) {
    return Minimised(Of(window)) && window.isMinimized();
  }
  static QRect onScreen(const QWidget &widget) {
    return QRect(widget.mapToGlobal(QPoint()), widget.size());
  }
  QList<QRect> helpCovers() {
    return help() && help()->isVisible() && !help()->isMinimized()
               ? QList<QRect>{help()->frameGeometry()}
               : QList<QRect>{};
  }
  // A click on a part of the widget that the help window does not cover.
  void clickOn(const QWidget &widget) {
    const QPoint at = Showing(onScreen(widget), helpCovers());
    ASSERT_NE(at, QPoint(-1, -1)) << "all covered";
    Click(at);
  }
  void choose(QMenu *menu, QAction *item) {
    QMenuBar *bar = form().menuBar();
    Click(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()));
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activePopupWidget() == menu; }));
    Click(menu->mapToGlobal(menu->actionGeometry(item).center()));
  }
  template <typename Window> Window *opens(const std::function<void()> &open) {
    open();
    Window *window = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      window = Forms::Loaded<Window>();
      return window && window->isVisible() && comesForward(*window);
    }));
    return window;
  }
  void chooseViewHelp() {
    choose(form().aboutMenu, form().aboutMenuItem->Item(0));
    ASSERT_TRUE(WaitUntil([&] { return help() && comesForward(*help()); }));
  }
  void closeHelp() {
    Close(Of(*help()));
    ASSERT_TRUE(WaitUntil([&] { return !help(); }));
  }
  void restoreHelp() {
    Activate(Of(*help()));
    ASSERT_TRUE(WaitUntil([&] {
      return !help()->isMinimized() && FramePlace(Of(*help())) == help()->frameGeometry();
    }));
  }
};

// The ways a user brings a window forward: a click on a part of it that shows, or its button
// on a task bar.
struct Way {
  const char *name;
  bool click;
};
const Way ways[] = {{"a click", true}, {"the task bar", false}};

// Opened while the help window is up, the template editor comes up above it. The help window
// minimised, the editor is a window like any other program's: one the user clicks comes above
// it. Restored, the help window is above the main window, the editor and the other program
// again; the editor comes above it once the user brings it forward, and stays where it is,
// open, when the help window closes.
TEST_F(DISABLED_HelpOnTheDesktop, AWindowOpenedWhileItIsUpLeavesItsBandWhileItIsMinimised) {
  auto *editor = opens<frmCustom>([&] { clickOn(*form().cmdOptions); });
  ASSERT_TRUE(editor);
  const Window e = Of(*editor), h = Of(*help());
  EXPECT_TRUE(Above(e));
  EXPECT_GT(Level(e), Level(h));
  const QRect place = editor->frameGeometry();

  // Another program's window the editor overlaps, larger than it on every side.
  const QRect screen = editor->screen()->geometry();
  std::optional<OtherProgram> running;
  OtherProgram &other = running.emplace(place.adjusted(-60, -60, 60, 60).intersected(screen));
  ASSERT_TRUE(WaitUntil([&] { return Level(other.window()) >= 0 && Active() == other.window(); }));
  Activate(e);
  ASSERT_TRUE(WaitUntil([&] { return active(*editor); }));
  EXPECT_GT(Level(e), Level(other.window()));

  Minimise(h);
  ASSERT_TRUE(WaitUntil([&] { return minimised(*help()) && !Above(e); }));
  const QPoint otherShows = Showing(other.geometry(), {place});
  ASSERT_NE(otherShows, QPoint(-1, -1));
  Click(otherShows);
  const bool otherActive = WaitUntil([&] { return Active() == other.window(); });
  QString seen;
  QDebug(&seen) << "clicked" << otherShows << "of" << other.geometry() << "beside the editor's"
                << place << "; active" << Active() << ", stacking" << Stacking() << ", editor" << e;
  ASSERT_TRUE(otherActive) << seen.toStdString();
  EXPECT_GT(Level(other.window()), Level(e));
  EXPECT_FALSE(Above(e));
  EXPECT_EQ(editor->frameGeometry(), place);

  restoreHelp();
  EXPECT_TRUE(Above(h));
  EXPECT_FALSE(Above(e));
  for (Window below : {Of(form()), e, other.window()})
    EXPECT_GT(Level(h), Level(below));

  // The other program ends, and the user clicks the editor.
  const Window ended = other.window();
  running.reset();
  ASSERT_TRUE(WaitUntil([&] { return Level(ended) < 0; }));
  clickOn(*editor->Label6);
  ASSERT_TRUE(WaitUntil([&] { return active(*editor) && Above(e); }));
  EXPECT_GT(Level(e), Level(h));

  closeHelp();
  EXPECT_TRUE(WaitUntil([&] { return !Above(e); }));
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->frameGeometry(), place);
}

// What opens while the help window is minimised, About and a box, stays out of its band. A box
// still up when the help window is restored comes above it, where the user can answer it.
TEST_F(DISABLED_HelpOnTheDesktop, WhatOpensWhileItIsMinimisedStaysOutOfItsBand) {
  Minimise(Of(*help()));
  ASSERT_TRUE(WaitUntil([&] { return minimised(*help()); }));
  auto *about = opens<frmAbout>([&] { choose(form().mnuAbout, form().mnuAboutItem->Item(0)); });
  ASSERT_TRUE(about);
  EXPECT_FALSE(Above(Of(*about)));

  showBoxes();
  const NextBox next([&](QMessageBox &box) {
    ASSERT_TRUE(WaitUntil([&] { return comesForward(box); }));
    EXPECT_FALSE(Above(Of(box)));
    restoreHelp();
    EXPECT_TRUE(WaitUntil([&] { return Above(Of(box)) && Level(Of(box)) > Level(Of(*help())); }));
    Click(onScreen(*box.button(QMessageBox::Ok)).center());
    EXPECT_TRUE(WaitUntil([&] { return !box.isVisible(); })) << "the box's OK is out of reach";
  });
  const QPoint preview = Showing(onScreen(*form().cmdPreview), {about->frameGeometry()});
  ASSERT_NE(preview, QPoint(-1, -1));
  Click(preview);
  ASSERT_TRUE(WaitUntil([&] { return next.answered(); }));

  EXPECT_FALSE(Above(Of(*about)));
  EXPECT_GT(Level(Of(*help())), Level(Of(*about)));
  EXPECT_GT(Level(Of(*help())), Level(Of(form())));
}

// Saved Messages, opened before the help window, comes above it when the user brings it
// forward, where it is; it leaves the band when the help window closes.
TEST_F(DISABLED_HelpOnTheDesktop, AWindowOpenedBeforeItComesAboveItWhenBroughtForward) {
  closeHelp();
  auto *saved = opens<Form3>([&] { clickOn(*form().cmdLoad); });
  ASSERT_TRUE(saved);
  const Window s = Of(*saved);
  const QRect place = saved->frameGeometry();
  for (const Way &way : ways) {
    SCOPED_TRACE(way.name);
    chooseViewHelp();
    EXPECT_FALSE(Above(s));
    EXPECT_LT(Level(s), Level(Of(*help())));

    if (way.click)
      clickOn(*saved->List1);
    else
      Activate(s);
    ASSERT_TRUE(WaitUntil([&] { return active(*saved) && Above(s); }));
    EXPECT_GT(Level(s), Level(Of(*help())));
    EXPECT_EQ(saved->frameGeometry(), place);

    closeHelp();
    EXPECT_TRUE(WaitUntil([&] { return !Above(s); }));
    EXPECT_TRUE(saved->isVisible());
  }
}

// The main window brought forward stays under the help window.
TEST_F(DISABLED_HelpOnTheDesktop, TheMainWindowBroughtForwardStaysUnderIt) {
  for (const Way &way : ways) {
    SCOPED_TRACE(way.name);
    Activate(Of(*help()));
    ASSERT_TRUE(WaitUntil([&] { return active(*help()); }));
    if (way.click)
      clickOn(*form().StatusBar1);
    else
      Activate(Of(form()));
    ASSERT_TRUE(WaitUntil([&] { return active(form()); }));
    EXPECT_FALSE(Above(Of(form())));
    EXPECT_GT(Level(Of(*help())), Level(Of(form())));
  }
}

} // namespace

TEST_F(HelpWindowTest, ItsBandFollowsItUnderAWindowManager) {
  QByteArray output;
  EXPECT_EQ(RunUnderX("DISABLED_HelpOnTheDesktop.*", &output, WindowManager::Openbox), 0)
      << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ]") && !output.contains("[  PASSED  ] 0 tests"))
      << output.toStdString();
}
