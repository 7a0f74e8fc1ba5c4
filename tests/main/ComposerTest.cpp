/*
 * Drives the composer commands of the main window, Auto-Insert, Paste, Preview and Copy, against
 * pages a local HTTP server serves, and reads page fields back by running script in the embedded
 * browser. The fixture shows the window and counts DownloadComplete signals so that open() can
 * wait for its own navigation to finish. Its helpers click a page field and press a Paste button
 * the way a user does, so keyboard focus moves as in real use. Message boxes land in boxes, where
 * each test reads their prompt, title and buttons.
 */
#include <QApplication>
#include <QTest>
#include <QWebEnginePage>

#include "platform/Clipboard.h"
#include "platform/Keyboard.h"
#include "platform/WebBrowser.h"
#include "support/Fixtures.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindow.h"

namespace {
// Three forms: a search form, a login form, and a posting form whose text area follows a hidden
// and a text input; the ids let tests read each field back.
const QByteArray PostingPage =
    R"(<form action="/search"><input type="text" name="q" id="q"></form>)"
    R"(<form action="/login"><input type="text" name="user" id="user">)"
    R"(<input type="password" name="pass" id="pass"></form>)"
    R"(<form action="/reply" method="post"><input type="hidden" name="t" value="7" id="t">)"
    R"(<input type="text" name="subject" id="subject">)"
    R"(<textarea name="message" id="message" rows="10" cols="60"></textarea>)"
    R"(<input type="submit" value="Post" id="post"></form>)";

// The composer's commands on the main window, against pages served from this machine.
class ComposerTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(server.isListening());
    Form1 &f = show();
    settle();
    // The counter only grows; open() compares it with its value before navigating, so a download
    // that finished earlier cannot satisfy the wait.
    QObject::connect(f.WebBrowser1, &WebBrowser::DownloadComplete, [this] { ++completed; });
  }

  void open(const QByteArray &body) {
    server.route("/page", Page("Post a reply", body));
    const int before = completed;
    form().WebBrowser1->Navigate(server.url("/page").toString());
    ASSERT_TRUE(WaitUntil([&] { return completed > before; }));
  }

  QVariant pageScript(const QString &script) {
    return RunPageScript(form().WebBrowser1->page(), script);
  }
  QString value(const QString &id) {
    return pageScript("document.getElementById('" + id + "').value").toString();
  }

  // Focuses a page field as the user does: a mouse click in the middle of it.
  void clickField(const QString &id) {
    // The script returns the centre of the field's bounding box in viewport coordinates, which
    // serve as the click position on the view widget.
    const QVariantList rect = pageScript("(r => [r.left + r.width / 2, r.top + r.height / 2])"
                                         "(document.getElementById('" +
                                         id + "').getBoundingClientRect())")
                                  .toList();
    ASSERT_EQ(rect.size(), 2);
    const QPoint at(rect[0].toInt(), rect[1].toInt());
    // The click goes to the browser's focus proxy, the widget that takes the input, not to the
    // browser wrapper.
    QWidget *view = form().WebBrowser1->focusProxy();
    ASSERT_TRUE(view);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    // The click counts as done only once the page's active element is that field, since the typing
    // that follows goes wherever the page focus is.
    ASSERT_TRUE(WaitUntil([&] { return pageScript("document.activeElement.id").toString() == id; }))
        << id.toStdString();
  }

  // Presses a Paste button as the user does: the click takes the keyboard focus from the page.
  void paste(int index) {
    CommandButton *button = form().cmdPaste[index];
    // Taking the focus first pulls it away from the page, as a real mouse press would, before the
    // click handler runs.
    button->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == button; }));
    button->click();
  }

  void selectFormat(const QString &name) {
    // findText gives -1 for a format absent from the list, which fails the assertion with the name
    // shown.
    const int index = form().cmbConvert->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    form().cmbConvert->SetListIndex(index);
  }

  LocalHttpServer server;
  int completed = 0;
};

// Carries a bare link and a CRLF break, so the html conversion and the line-break handling both
// show in the result.
const QString LinkMessage = QStringLiteral("Read http://example.com/a first,\r\nthen reply.");
// The html form wraps the link in an anchor and, like every outgoing text in these tests, ends
// with two CRLF pairs.
const QString LinkMessageAsHtml =
    QStringLiteral("Read <a href='http://example.com/a'>http://example.com/a</a> first,"
                   "\r\nthen reply.\r\n\r\n");

TEST_F(ComposerTest, AutoInsertWritesTheConvertedMessageAndArmsTheAutoWatch) {
  Form1 &f = form();
  open(PostingPage);
  selectFormat("html");
  f.txtMessage->SetText(LinkMessage);
  f.cmdMessage->click();

  EXPECT_TRUE(boxes.boxes.isEmpty());
  // The text area reports its breaks as LF, so the expected text has its CRLF pairs turned into
  // LF.
  EXPECT_EQ(value("message"), QString(LinkMessageAsHtml).replace("\r\n", "\n"));
  EXPECT_EQ(value("subject"), "");
  EXPECT_EQ(value("q"), "");
  // Only the message field is written; the subject and the search field keep their empty values.
  EXPECT_EQ(f.intAutoWatch, 4);
  EXPECT_EQ(f.strInsertedMessage, LinkMessageAsHtml);

  // A second insert replaces the first and re-arms the watch with its own text.
  f.intAutoWatch = 1;
  selectFormat("text");
  f.txtMessage->SetText("Second");
  f.cmdMessage->click();
  // The second insert overwrites the text area rather than adding to it.
  EXPECT_EQ(value("message"), "Second\n\n");
  EXPECT_EQ(f.intAutoWatch, 4);
  EXPECT_EQ(f.strInsertedMessage, "Second\r\n\r\n");
}

// armed tells whether the failed insert still sets the watch and keeps the text, which the cases
// show happens only when a field was found.
struct FailedInsert {
  const char *name;
  const char *body;
  bool armed;
};

// Lets gtest name the case in failure output.
void PrintTo(const FailedInsert &c, std::ostream *os) { *os << c.name; }

class AutoInsertFailureTest : public ComposerTest,
                              public ::testing::WithParamInterface<FailedInsert> {};

TEST_P(AutoInsertFailureTest, ShowsTheErrorBoxAndArmsOnlyWhenAFieldWasFound) {
  const FailedInsert c = GetParam();
  Form1 &f = form();
  open(c.body);
  f.txtMessage->SetText("Hello");
  f.cmdMessage->click();

  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].prompt, "Could not auto-insert your message.  Try pasting instead.");
  EXPECT_EQ(boxes.boxes[0].title, "Auto-Insert Error");
  EXPECT_EQ(boxes.boxes[0].buttons, vbOKOnly);
  // Even the armed case reports failure in the box and leaves the page's text area empty.
  EXPECT_EQ(f.intAutoWatch, c.armed ? 4 : 0);
  EXPECT_EQ(f.strInsertedMessage, c.armed ? "Hello\r\n\r\n" : "");
  EXPECT_EQ(value("message"), "");
}

// The name lambda makes each case's name the test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Pages, AutoInsertFailureTest,
    ::testing::Values(
        FailedInsert{"TextAreaOutsideEveryForm",
                     R"(<form><input name="q" id="q"></form><textarea id="message"></textarea>)",
                     false},
        // The form's text speaks of a text area; the field found there is a file chooser.
        FailedInsert{"FoundFieldTakesNoValue",
                     R"(<form><input type="file" id="attach" title="attach a textarea file">)"
                     R"(</form><textarea id="message"></textarea>)",
                     true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ComposerTest, PasteMessageTypesTheOutgoingTextIntoTheClickedTextArea) {
  Form1 &f = form();
  open(PostingPage);
  // Mixes characters with special meaning in key sequences, quotes, a backslash, accented and CJK
  // letters and characters beyond the basic plane, so each must reach the page as typed text.
  const QString message = QStringLiteral("Plus + caret ^ percent % tilde ~\r\n"
                                         "(parens) {braces} [brackets] {lone [ open\r\n"
                                         "\"double\" 'single' back\\slash \u00e9\u00df\u4e2d "
                                         "\U0001F600\U0001F44D\r\n"
                                         "last line");
  f.txtMessage->SetText(message);
  clickField("message");
  Keyboard::Recorder typed(true);
  // Index 3 of cmdPaste is the message button; the recorder shows that nothing was typed while
  // paste(3) ran.
  paste(3);

  // The keys come after the command has returned.
  EXPECT_TRUE(typed.keys.isEmpty());
  // Paste sends the text followed by two line breaks, and the field reports them as LF.
  const QString expected = QString(message + "\r\n\r\n").replace("\r\n", "\n");
  // Waits until the key queue is drained and the field holds the whole text.
  EXPECT_TRUE(WaitUntil([&] { return !Keyboard::Pending() && value("message") == expected; }))
      << value("message").toStdString();
  EXPECT_EQ(value("subject"), "");
  // Pasting leaves the composer box as it was.
  EXPECT_EQ(f.txtMessage->Text(), message);
}

TEST_F(ComposerTest, PasteSubjectUsernameAndPasswordTypeTheirBoxesIntoTheClickedFields) {
  Form1 &f = form();
  open(PostingPage);
  f.txtSubject->SetText(QStringLiteral("Re: 50% off {today} + more"));
  f.txtUsername->SetText(QStringLiteral("j.doe+forum"));
  f.txtPassword->SetText(QStringLiteral("p^ss%w(rd)~\u00e9"));
  const struct {
    int element;
    const char *field;
    QString expected;
  } cases[] = {{0, "subject", f.txtSubject->Text()},
               {1, "user", f.txtUsername->Text()},
               {2, "pass", f.txtPassword->Text()}};
  for (const auto &c : cases) {
    clickField(c.field);
    // Paste buttons 0, 1 and 2 type the subject, username and password boxes, each into the field
    // clicked just before.
    paste(c.element);
    EXPECT_TRUE(WaitUntil([&] { return !Keyboard::Pending() && value(c.field) == c.expected; }))
        << c.field << ": " << value(c.field).toStdString();
  }
  EXPECT_EQ(value("message"), "");
  EXPECT_EQ(value("q"), "");
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(ComposerTest, PreviewAndCopyGiveTheOutgoingText) {
  Form1 &f = form();
  const struct {
    const char *format;
    QString message;
    QString outgoing;
  } cases[] = {{"text", "", "\r\n\r\n"},
               {"text", LinkMessage, LinkMessage + "\r\n\r\n"},
               {"html", LinkMessage, LinkMessageAsHtml}};
  // The empty text message still yields the two trailing CRLF pairs.
  for (const auto &c : cases) {
    selectFormat(c.format);
    f.txtMessage->SetText(c.message);
    // Cleared each round, so a count of one proves Preview adds a box and Copy adds none.
    boxes.boxes.clear();
    // Seeding the clipboard proves Copy overwrote it, even when the outgoing text is only line
    // breaks.
    Clipboard::SetText("before");

    f.cmdPreview->click();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].prompt, c.outgoing);
    EXPECT_EQ(boxes.boxes[0].title, "message preview");
    EXPECT_EQ(boxes.boxes[0].buttons, vbOKOnly);

    f.cmdCopy->click();
    EXPECT_EQ(Clipboard::GetText(), c.outgoing);
    EXPECT_EQ(boxes.boxes.size(), 1);
  }
  // Neither Preview nor Copy arms the watch.
  EXPECT_EQ(f.intAutoWatch, 0);
}
} // namespace
