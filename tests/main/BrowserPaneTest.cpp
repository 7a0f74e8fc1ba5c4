/*
 * Drives the main window's browser pane against pages from a local HTTP server, waiting on the
 * fixture's count of completed loads. Tests type an address and press Go or Enter, then check that
 * the address box and status panels follow the browser. Clicking Command4 and Command5 on the
 * first page loads nothing. Check1 cancels new windows until the user unticks it. A window asked
 * for during a document call is never fetched. The locator finds the posting form and its field on
 * the shown page.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "platform/WebBrowser.h"
#include "support/Fixtures.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindow.h"

// The main window's browser pane, on pages served from this machine.
class Form1Test : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // /reply holds a search form first, then the posting form in upper-case tags, with a hidden
    // field before the subject box and the textarea.
    server.route("/first", Page("First page", "<p>one</p>"));
    server.route("/second", Page("Second page", "<p>two</p>"));
    server.route("/opener",
                 Page("Opener", "<a id='blank' href='/second' target='_blank'>new window</a>"));
    server.route("/reply", Page("Reply", "<form action='/search'><input name='q'></form><p>x</p>"
                                         "<FORM action='/post'><INPUT type='hidden' name='t'>"
                                         "<INPUT name='subject'><TEXTAREA name='m'></TEXTAREA>"
                                         "<INPUT type='submit'></FORM>"));
    Form1 &f = load();
    f.Show();
    // Every completed load bumps completed, which go and the tests wait on.
    QObject::connect(f.WebBrowser1, &WebBrowser::DownloadComplete, [this] { ++completed; });
  }

  void TearDown() override {
    // Popup browser windows are top-level, so they are deleted here to keep them out of the next
    // test's counts.
    for (QWidget *w : QApplication::topLevelWidgets())
      if (qobject_cast<WebBrowser *>(w) && w->isWindow())
        delete w;
    MainWindowTest::TearDown();
  }

  void go(const QString &address) {
    // Waits for a completion after the click, not one already counted before it.
    const int before = completed;
    form().Text5->SetText(address);
    form().Command3->click();
    ASSERT_TRUE(WaitUntil([&] { return completed > before; })) << address.toStdString();
  }

  // Only shown windows count here, unlike browserWindows.
  int popupCount() {
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w != &form() && qobject_cast<WebBrowser *>(w) && w->isVisible())
        ++n;
    return n;
  }

  // Browser windows besides the main window, shown or not.
  int browserWindows() {
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w != &form() && qobject_cast<WebBrowser *>(w))
        ++n;
    return n;
  }

  short findForm() { return form().FindMessageForm(); }
  short findField(short formIndex) { return form().FindMessageField(formIndex); }

  LocalHttpServer server;
  int completed = 0;
};

TEST_F(Form1Test, GoLoadsTheTypedAddressAndTheBoxFollowsTheBrowser) {
  Form1 &f = form();
  QSignalSpy begins(f.WebBrowser1, &WebBrowser::DownloadBegin);
  go(server.url("/first").toString());

  EXPECT_GE(begins.count(), 1);
  EXPECT_EQ(f.WebBrowser1->LocationURL(), server.url("/first").toString());
  EXPECT_EQ(f.Text5->Text(), server.url("/first").toString());
  EXPECT_EQ(f.StatusBar1->PanelText(1), "Complete");

  // A title change writes the address, never the title, over what the user was typing.
  f.Text5->SetText("half-typed");
  emit f.WebBrowser1->TitleChange("First page");
  EXPECT_EQ(f.Text5->Text(), server.url("/first").toString());
}

TEST_F(Form1Test, EnterInTheAddressBoxNavigatesAsGoDoes) {
  Form1 &f = form();
  const QString address = server.url("/second").toString();
  f.Text5->SetText(address);
  const int before = completed;
  // Return is sent straight to the box, so no focus is needed.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(f.Text5, &enter);
  ASSERT_TRUE(WaitUntil([&] { return completed > before; }));
  EXPECT_EQ(f.WebBrowser1->LocationURL(), address);
}

TEST_F(Form1Test, BackOnTheFirstPageDoesNothing) {
  Form1 &f = form();
  go(server.url("/first").toString());
  const QString here = f.WebBrowser1->LocationURL();
  QStringList loads;
  QObject::connect(f.WebBrowser1, &WebBrowser::DownloadComplete,
                   [&] { loads << f.WebBrowser1->LocationURL(); });
  // On the first page, Command4 and Command5 must start no load and leave boxes empty.
  f.Command4->click();
  f.Command5->click();
  // The next load to complete is the one asked for next: nothing came in between.
  go(server.url("/second").toString());
  EXPECT_EQ(loads, QStringList{server.url("/second").toString()});
  EXPECT_TRUE(boxes.boxes.isEmpty());

  // Once a page lies behind, Command4 does return to the first.
  f.Command4->click();
  ASSERT_TRUE(WaitUntil([&] { return f.WebBrowser1->LocationURL() == here; }));
}

TEST_F(Form1Test, StatusTextGoesToTheSecondPanel) {
  Form1 &f = form();
  // Status text fills panel 2, and the start of a load sets panel 1.
  emit f.WebBrowser1->StatusTextChange("http://127.0.0.1/somewhere");
  EXPECT_EQ(f.StatusBar1->PanelText(2), "http://127.0.0.1/somewhere");
  emit f.WebBrowser1->DownloadBegin();
  EXPECT_EQ(f.StatusBar1->PanelText(1), "Connecting");
}

TEST_F(Form1Test, NoPopupsDropsNewWindowsUntilUnticked) {
  Form1 &f = form();
  go(server.url("/opener").toString());

  ASSERT_EQ(f.Check1->Value(), 1);
  QList<bool> answers;
  QObject::connect(f.WebBrowser1, &WebBrowser::NewWindow2,
                   [&](bool &Cancel) { answers << Cancel; });
  // The click on the target='_blank' link asks for a new window; with Check1 ticked the handler
  // answers Cancel true, no browser window is made even hidden, and the page stays.
  f.WebBrowser1->Document()->Call("function () { document.getElementById('blank').click(); }");
  ASSERT_TRUE(WaitUntil([&] { return !answers.isEmpty(); }));
  EXPECT_EQ(answers, QList<bool>{true});
  EXPECT_EQ(browserWindows(), 0);
  EXPECT_EQ(f.WebBrowser1->LocationURL(), server.url("/opener").toString());

  // Unticked by the user's click, the same link opens a window of its own that a user can read.
  QTest::mouseClick(f.Check1, Qt::LeftButton, {}, QPoint(8, f.Check1->height() / 2));
  ASSERT_EQ(f.Check1->Value(), 0);
  f.WebBrowser1->Document()->Call("function () { document.getElementById('blank').click(); }");
  EXPECT_TRUE(WaitUntil([&] { return popupCount() == 1; }));
  EXPECT_EQ(f.WebBrowser1->LocationURL(), server.url("/opener").toString());
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != &f && qobject_cast<WebBrowser *>(w)) {
      // The popup gets at least 400 by 300 so it can be read.
      EXPECT_GE(w->width(), 400);
      EXPECT_GE(w->height(), 300);
      w->close();
    }
}

TEST_F(Form1Test, NoPopupsLoadsNothingOfAWindowAskedForDuringADocumentCall) {
  Form1 &f = form();
  server.route("/outer", Page("Outer", "<script>window.open('/inner');</script>"));
  server.route("/inner", Page("Inner", "<p>inner</p>"));
  go(server.url("/first").toString());
  int asked = 0;
  QObject::connect(f.WebBrowser1, &WebBrowser::NewWindow2, [&](bool &) { ++asked; });
  // The page asks while the call keeps it busy, so the handler's answer comes after the call.
  ASSERT_TRUE(f.WebBrowser1->Document()->Call(
      "function () { window.open('/outer');"
      " const end = Date.now() + 300; while (Date.now() < end) {} return true; }"));
  ASSERT_TRUE(WaitUntil([&] { return asked == 1; }));
  go(server.url("/second").toString());

  // The request log shows that neither the page asked for nor the one its script opens was ever
  // fetched.
  for (const QByteArray &head : server.requests())
    EXPECT_FALSE(head.startsWith("GET /outer ") || head.startsWith("GET /inner "))
        << head.constData();
  EXPECT_EQ(browserWindows(), 0);
  EXPECT_EQ(asked, 1);
}

TEST_F(Form1Test, TheLocatorReadsTheShownPage) {
  go(server.url("/reply").toString());
  const short formIndex = findForm();
  // Index 1 points past the search form to the posting form.
  EXPECT_EQ(formIndex, 1);
  EXPECT_EQ(findField(formIndex), 2);

  go(server.url("/first").toString());
  // A page with no form gives -1.
  EXPECT_EQ(findForm(), -1);
}
