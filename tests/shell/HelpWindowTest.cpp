#include <QFile>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QWebEnginePage>
#include <QWindow>
#include <functional>

#include "common/Settings.h"
#include "main/Form3.h"
#include "platform/WebBrowser.h"
#include "shell/Form8.h"
#include "shell/frmAbout.h"
#include "support/Fixtures.h"
#include "support/MainWindow.h"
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
  Form8 *help() { return Forms::Loaded<Form8>(); }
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
