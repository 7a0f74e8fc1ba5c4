/*
 * Drives a WebBrowser widget against a local HTTP server and checks what it reports: the order of
 * its navigation events, the address it shows, its history, hover status text, new-window
 * requests, and calls into the loaded document. Before each test a few pages are routed and
 * DownloadComplete signals are counted. Load and most tests navigate and then wait until that
 * count passes the value taken beforehand, because loading finishes later in the event loop.
 * Document calls are also checked to hold back the events the page raises meanwhile until the call
 * has returned.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

#include "platform/WebBrowser.h"
#include "support/Fixtures.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"

namespace {

// Busy-waits inside the page, so that what the page sends meanwhile reaches us during the wait.
const QString stall =
    QStringLiteral("{ const end = Date.now() + 300; while (Date.now() < end) {} }\n");

// Each test gets a fresh server and browser, because both are members.
class WebBrowserTest : public TestEnv {
protected:
  void SetUp() override {
    TestEnv::SetUp();
    ASSERT_TRUE(server.isListening());
    server.route("/first", Page("First page", "<p>one</p>"));
    server.route("/second", Page("Second page", "<p>two</p>"));
    server.route("/opener", Page("Opener", "<a id='blank' href='/popup' target='_blank'>new</a>"));
    server.route("/popup", Page("Popup", "<p>popup</p>"));
    server.route("/link", Page("Link", "<a href='/target' style='display:block;height:500px'>"
                                       "a big link</a>"));
    server.route("/picture.svg",
                 "<svg xmlns='http://www.w3.org/2000/svg'><text>no body</text></svg>",
                 "image/svg+xml");
    // Load and the tests compare this count with a value taken before they navigate, so a load
    // that completed earlier cannot satisfy their wait.
    QObject::connect(&browser, &WebBrowser::DownloadComplete, [this] { ++completed; });
    browser.resize(800, 600);
    browser.show();
  }

  void TearDown() override {
    // Popups are separate top-level windows that nothing here holds. Hidden ones count too, so a
    // refused or unshown window does not outlive the test.
    for (WebBrowser *popup : Popups(false))
      delete popup;
    TestEnv::TearDown();
  }

  // Waiting only on a rise in the count means a navigation that never completes fails the
  // assertion instead of hanging.
  void Load(const QString &path) {
    const int before = completed;
    browser.Navigate(server.url(path).toString());
    ASSERT_TRUE(WaitUntil([&] { return completed > before; })) << path.toStdString();
  }

  QVariant PageScript(const QString &script) { return RunPageScript(browser.page(), script); }

  // Whether the server was asked for this target, exactly as written, in a request after the
  // first `from`.
  bool Requested(const QString &target, qsizetype from = 0) const {
    // The match includes the space after the target, so "/q" does not match a request for
    // "/q?x=...". Together with `from`, this keeps earlier requests out of the answer.
    const QList<QByteArray> heads = server.requests();
    for (qsizetype i = from; i < heads.size(); ++i)
      if (heads[i].startsWith("GET " + target.toUtf8() + " "))
        return true;
    return false;
  }

  // Browser windows other than the one under test.
  QList<WebBrowser *> Popups(bool visibleOnly = true) {
    // A browser counts if it is a top-level WebBrowser other than the one under test. With
    // visibleOnly false, hidden windows count as well.
    QList<WebBrowser *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *b = qobject_cast<WebBrowser *>(w);
          b && b != &browser && (b->isVisible() || !visibleOnly))
        found << b;
    return found;
  }

  // Members are destroyed in reverse order, so the browser goes before the server it may still be
  // talking to.
  LocalHttpServer server;
  WebBrowser browser;
  int completed = 0;
};

TEST_F(WebBrowserTest, NavigateReportsBeginTitleAndCompleteAndTheLocation) {
  QStringList seen;
  QObject::connect(&browser, &WebBrowser::DownloadBegin, [&] { seen << "begin"; });
  QObject::connect(&browser, &WebBrowser::TitleChange,
                   [&](const QString &t) { seen << "title " + t; });
  QObject::connect(&browser, &WebBrowser::DownloadComplete, [&] { seen << "complete"; });
  Load("/first");
  // Begin comes first and complete comes last, while the title may arrive anywhere between them,
  // so only its presence is checked.
  EXPECT_EQ(seen.first(), "begin");
  EXPECT_EQ(seen.last(), "complete");
  EXPECT_TRUE(seen.contains("title First page")) << seen.join(", ").toStdString();
  EXPECT_EQ(browser.LocationURL(), server.url("/first").toString());
}

TEST_F(WebBrowserTest, TheLocationKeepsTheEscapesThatTheRequestCarries) {
  server.route("/a%20b", Page("Blank", ""));
  server.route("/caf%C3%A9", Page("Accent", ""));
  server.route("/q", Page("Query", ""));
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
  // Addresses given to Navigate, or followed by the page itself from the first page.
  const struct {
    // byPage means the page itself follows the address from /first rather than it being handed to
    // Navigate.
    bool byPage;
    QString text, target;
  } cases[] = {{false, "/a%20b", "/a%20b"},
               {false, "/a b", "/a%20b"},
               {false, "/caf%C3%A9", "/caf%C3%A9"},
               {false, QStringLiteral(u"/caf\u00e9"), "/caf%C3%A9"},
               {false, "/q?x=a%26b%20c", "/q?x=a%26b%20c"},
               {true, "/a b", "/a%20b"},
               {true, QStringLiteral(u"/caf\u00e9"), "/caf%C3%A9"}};
  // A raw space or é must be escaped once: "/a b" becomes "/a%20b" and é becomes "%C3%A9". An
  // address that is already escaped must come back as it was, not as "/a%2520b".
  for (const auto &c : cases) {
    if (c.byPage)
      Load("/first");
    const int before = completed;
    // Only requests after this count are searched, so an earlier case asking for the same target
    // cannot make this one pass.
    const qsizetype asked = server.requests().size();
    if (c.byPage)
      PageScript("location.href = '" + c.text + "'; true");
    else
      browser.Navigate(origin + c.text);
    ASSERT_TRUE(WaitUntil([&] { return completed > before; })) << c.text.toStdString();
    EXPECT_EQ(browser.LocationURL(), QString(origin + c.target)) << c.text.toStdString();
    EXPECT_TRUE(Requested(c.target, asked)) << c.text.toStdString();
  }
}

TEST_F(WebBrowserTest, NavigateTakesTextAsTheUserTypesIt) {
  const QString hostAndPath = QStringLiteral("127.0.0.1:%1/second").arg(server.port());
  // The first typed text has no scheme, and the second has padding around it. Both must end at the
  // same http address as server.url("/second").
  for (const QString &typed : {hostAndPath, "  http://" + hostAndPath + "  "}) {
    Load("/first");
    const int before = completed;
    browser.Navigate(typed);
    ASSERT_TRUE(WaitUntil([&] { return completed > before; })) << typed.toStdString();
    EXPECT_EQ(browser.LocationURL(), server.url("/second").toString()) << typed.toStdString();
  }
}

TEST_F(WebBrowserTest, BackAndForwardWithoutHistoryDoNothing) {
  QStringList seen;
  QObject::connect(&browser, &WebBrowser::DownloadBegin, [&] { seen << "begin"; });
  QObject::connect(&browser, &WebBrowser::DownloadComplete,
                   [&] { seen << "complete " + browser.LocationURL(); });
  // Before any page, then on the only page: the next load that completes shows whether anything
  // came in between.
  browser.GoBack();
  // With no history, GoBack and GoForward must start no load. Any load they did start would add a
  // begin/complete pair to the list checked below.
  browser.GoForward();
  Load("/first");
  browser.GoBack();
  browser.GoForward();
  Load("/second");
  EXPECT_EQ(seen, QStringList({"begin", "complete " + server.url("/first").toString(), "begin",
                               "complete " + server.url("/second").toString()}));
  // The two pages are the whole history, so the no-op calls added no entries.
  EXPECT_EQ(browser.history()->count(), 2);

  browser.GoBack();
  // Once real history exists, back and forward do move, and the address changes asynchronously.
  EXPECT_TRUE(WaitUntil([&] { return browser.LocationURL() == server.url("/first").toString(); }));
  browser.GoForward();
  EXPECT_TRUE(WaitUntil([&] { return browser.LocationURL() == server.url("/second").toString(); }));
}

TEST_F(WebBrowserTest, HoveringALinkReportsItAsStatusText) {
  Load("/link");
  QStringList texts;
  QObject::connect(&browser, &WebBrowser::StatusTextChange, [&](const QString &t) { texts << t; });
  QWidget *view = browser.focusProxy();
  ASSERT_NE(view, nullptr);
  // The renderer may need a moment before it hit-tests, so keep moving until it answers.
  int step = 0;
  EXPECT_TRUE(WaitUntil([&] {
    // Alternating x between 40 and 50 makes every event a real move. The link is a 500-pixel-high
    // block, so y=100 lies on it.
    const QPointF at(40 + (step++ % 2) * 10, 100);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    return texts.contains(server.url("/target").toString());
  }));
}

struct PopupCase {
  const char *name;
  // DuringDocumentCall opens the window from a script run by RunScript, so the request arises
  // while that call is still waiting.
  enum { PageScript, LinkClick, DuringDocumentCall } trigger;
  bool cancel;
  // The default QSize is invalid, and an invalid size selects the plain window.open call with no
  // features string.
  QSize requested = {}; // the size the page asks for, if any
};

// gtest uses this to print a case by its name instead of its raw bytes.
void PrintTo(const PopupCase &c, std::ostream *os) { *os << c.name; }

class NewWindowTest : public WebBrowserTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(NewWindowTest, CancelDropsTheRequestOtherwiseASeparateWindowOpens) {
  const PopupCase c = GetParam();
  Load("/opener");
  QStringList seen;
  // The handler refuses the window by setting the flag it receives by reference.
  QObject::connect(&browser, &WebBrowser::NewWindow2, [&](bool &Cancel) {
    seen << "new window";
    if (c.cancel)
      Cancel = true;
  });
  const QString open = c.requested.isValid()
                           ? QStringLiteral("window.open('/popup', '', 'width=%1,height=%2');\n")
                                 .arg(c.requested.width())
                                 .arg(c.requested.height())
                           : QStringLiteral("window.open('/popup');\n");
  switch (c.trigger) {
  case PopupCase::PageScript:
    PageScript(open + "true");
    break;
  case PopupCase::LinkClick:
    PageScript("document.getElementById('blank').click(); true");
    break;
  case PopupCase::DuringDocumentCall:
    // The busy-wait runs after window.open, so the request arrives while RunScript is still
    // waiting. It must be held back until RunScript has returned.
    ASSERT_TRUE(browser.RunScript(open + stall + "true"));
    seen << "returned";
    break;
  }
  ASSERT_TRUE(WaitUntil([&] { return seen.contains("new window"); }));
  if (c.trigger == PopupCase::DuringDocumentCall)
    EXPECT_EQ(seen, QStringList({"returned", "new window"}));

  // Neither outcome navigates the opener itself.
  EXPECT_EQ(browser.LocationURL(), server.url("/opener").toString());
  if (c.cancel) {
    // Nothing of the refused window is asked for or shown, also once a later page has loaded.
    Load("/second");
    EXPECT_FALSE(Requested("/popup"));
    EXPECT_TRUE(Popups(false).isEmpty());
  } else {
    // The page has loaded in a window of its own on the screen, at the size asked for, or at
    // one to read a page in.
    ASSERT_TRUE(WaitUntil([&] {
      const QList<WebBrowser *> popups = Popups();
      return popups.size() == 1 && popups[0]->title() == "Popup";
    }));
    WebBrowser *popup = Popups()[0];
    EXPECT_EQ(popup->LocationURL(), server.url("/popup").toString());
    // Its window bears its page's title, as a browser's window does.
    EXPECT_EQ(popup->windowTitle(), "Popup");
    EXPECT_TRUE(popup->isWindow());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    if (c.requested.isValid()) {
      EXPECT_EQ(popup->width(), c.requested.width());
      EXPECT_EQ(popup->height(), c.requested.height());
    } else {
      // With no size asked for, the popup must still be at least 400 by 300.
      EXPECT_GE(popup->width(), 400);
      EXPECT_GE(popup->height(), 300);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, NewWindowTest,
    ::testing::Values(PopupCase{"WindowOpenCancelled", PopupCase::PageScript, true},
                      PopupCase{"WindowOpenAllowed", PopupCase::PageScript, false},
                      PopupCase{"TargetBlankCancelled", PopupCase::LinkClick, true},
                      PopupCase{"TargetBlankAllowed", PopupCase::LinkClick, false},
                      PopupCase{"HeldCancelled", PopupCase::DuringDocumentCall, true},
                      PopupCase{"HeldAllowed", PopupCase::DuringDocumentCall, false},
                      PopupCase{"WindowOpenSizedAllowed", PopupCase::PageScript, false, {420, 310}},
                      PopupCase{
                          "HeldSizedAllowed", PopupCase::DuringDocumentCall, false, {360, 240}}),
    [](const auto &info) { return std::string(info.param.name); });

// Both title changes happen during RunScript, and neither may arrive before RunScript and the
// following BodyInnerHTML call have both returned. They must then arrive in the order the page
// made them.
TEST_F(WebBrowserTest, EventsDuringADocumentCallAreDeliveredAfterItInOrder) {
  Load("/first");
  QStringList seen;
  QObject::connect(&browser, &WebBrowser::TitleChange,
                   [&](const QString &t) { seen << "title " + t; });
  ASSERT_TRUE(browser.RunScript("document.title = 'A';\n" + stall + "document.title = 'B';\n" +
                                stall + "true"));
  seen << "returned";
  QString html;
  ASSERT_TRUE(browser.Document()->BodyInnerHTML(&html));
  seen << "returned again";
  ASSERT_TRUE(WaitUntil([&] { return seen.contains("title B"); }));
  EXPECT_EQ(seen, QStringList({"returned", "returned again", "title A", "title B"}));
}

// The handler for title A makes its own call that sets title B. The event for B must wait until
// the handler for A has finished, so the two handlers never nest.
TEST_F(WebBrowserTest, AHandlerMakingADocumentCallRunsItsEventsAfterwards) {
  Load("/first");
  QStringList seen;
  QObject::connect(&browser, &WebBrowser::TitleChange, [&](const QString &t) {
    seen << "begin " + t;
    if (t == "A")
      browser.RunScript("document.title = 'B';\n" + stall + "true");
    seen << "end " + t;
  });
  browser.RunScript("document.title = 'A';\n" + stall + "true");
  ASSERT_TRUE(WaitUntil([&] { return seen.contains("end B"); }));
  EXPECT_EQ(seen, QStringList({"begin A", "end A", "begin B", "end B"}));
}

TEST_F(WebBrowserTest, DocumentCallsReportFailureWithoutBodyOrAnswer) {
  // An SVG document has no body element, so every call below fails and leaves the output string as
  // it was.
  Load("/picture.svg");
  QString html = "untouched";
  EXPECT_FALSE(browser.Document()->BodyOuterHTML(&html));
  EXPECT_FALSE(browser.Document()->BodyInnerHTML(&html));
  EXPECT_EQ(html, "untouched");
  EXPECT_FALSE(browser.Document()->SetFormElementValue(0, 0, "x"));
  EXPECT_FALSE(browser.Document()->FormElementValue(0, 0));

  Load("/first");
  // A script that throws is reported as a failure.
  EXPECT_FALSE(browser.Document()->Call("() => { throw new Error('broken'); }"));
  EXPECT_FALSE(
      browser.RunScript("{ const end = Date.now() + 1500; while (Date.now() < end) {} } 1", 200));
  // The late answer of the abandoned call comes while the next one waits, and must not be taken
  // for its answer.
  EXPECT_EQ(browser.Document()->Call("(a, b) => a + b", {2, 3}), QVariant(5));
  ASSERT_TRUE(browser.Document()->BodyOuterHTML(&html));
  EXPECT_EQ(html, "<body><p>one</p></body>");
}

// Elements are counted within the form, with index 1 being the second form: fieldset 0, select 1,
// input 2, textarea 3. A selector counts only matching elements, so "textarea" index 0 is the
// textarea, and "input, textarea" index 0 is the input holding "old".
TEST_F(WebBrowserTest, FormElementsAreNumberedByTheFormOrByASelector) {
  server.route("/form", Page("Form", "<form><input id='a'></form><form><fieldset></fieldset>"
                                     "<select><option>x</option><option>y</option></select>"
                                     "<input value='old'><textarea>text</textarea></form>"));
  Load("/form");
  HtmlDocument *document = browser.Document();
  EXPECT_FALSE(document->SetFormElementValue(1, 0, "fieldset takes no value"));
  EXPECT_TRUE(document->SetFormElementValue(1, 1, "y"));
  EXPECT_TRUE(document->SetFormElementValue(1, 0, "textarea", "textarea"));
  EXPECT_EQ(document->FormElementValue(1, 1), "y");
  EXPECT_EQ(document->FormElementValue(1, 2), "old");
  EXPECT_EQ(document->FormElementValue(1, 0, "input, textarea"), "old");
  EXPECT_EQ(document->FormElementValue(1, 3), "textarea");
  // The fieldset at index 0 has no value, and form index 2 does not exist, so both give nothing.
  EXPECT_FALSE(document->FormElementValue(1, 0));
  EXPECT_FALSE(document->FormElementValue(2, 0));
}

TEST_F(WebBrowserTest, ArgumentsReachTheScriptAsData) {
  Load("/first");
  // The string holds quotes, a statement that would set the title, a backslash, a closing script
  // tag, CRLF and an emoji.
  const QString hostile = QStringLiteral("'\"); document.title = 'owned'; ('\\ </script>\r\n😀");
  EXPECT_EQ(browser.Document()->Call("(s) => s", {hostile}), QVariant(hostile));
  // The title is unchanged, so the argument reached the script only as a value, never as code.
  EXPECT_EQ(browser.title(), "First page");
}
} // namespace
