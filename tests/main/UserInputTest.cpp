#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>

#include "common/DataFiles.h"
#include "common/Settings.h"
#include "main/Form3.h"
#include "platform/DataFolder.h"
#include "platform/DataProtection.h"
#include "platform/WebBrowser.h"
#include "support/Fixtures.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindow.h"

// The shown windows driven as a user drives them: mouse clicks on the lists, keys, the clipboard.
class UserInputTest : public MainWindowTest {
protected:
  void TearDown() override {
    Forms::Unload<Form3>();
    MainWindowTest::TearDown();
  }

  static void focus(QWidget *w) {
    w->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == w; }));
  }
  // The user name of each record of "posts2.txt", and its password opened.
  QStringList logins() {
    QStringList lines, result;
    EXPECT_TRUE(DataFiles::ReadRecords(DataFolder::File("posts2.txt"), &lines));
    for (const QString &line : lines) {
      const DataFiles::LoginRow row =
          DataFiles::SplitLoginRow(DataFiles::ParseLoginRecord(line).row);
      result << row.user + "|" + row.password;
    }
    return result;
  }
};

// A click fills the boxes with the forum clicked, and what is typed then goes to that forum only.
TEST_F(UserInputTest, AClickedForumShowsAndKeepsItsOwnLogin) {
  writeData("posts2.txt", ("f1|u1|plainpw1\r\n\r\nf2|u2|" + DataProtection::Protect("pw2") +
                           "\r\n\r\nf3|u3|pw3\r\n\r\n")
                              .toUtf8());
  Form1 &f = show();
  ASSERT_TRUE(f.lstPosts2->isVisible());

  ClickEntry(*f.lstPosts2, 0);
  EXPECT_EQ(f.StatusBar1->PanelText(2), "f1");
  EXPECT_TRUE(f.txtUsername->Enabled());
  EXPECT_EQ(f.txtUsername->Text(), "u1");
  EXPECT_EQ(f.txtPassword->Text(), "plainpw1");
  // A click into the box puts the cursor after its short text.
  QTest::mouseClick(f.txtUsername, Qt::LeftButton);
  QTest::keyClicks(f.txtUsername, "Q");
  EXPECT_EQ(logins(), QStringList({"u1Q|plainpw1", "u2|pw2", "u3|pw3"}));

  // Chosen by a key, then another clicked: the key typed after goes to the one clicked.
  focus(f.lstPosts2);
  QTest::keyClick(f.lstPosts2, Qt::Key_Down);
  EXPECT_EQ(f.txtUsername->Text(), "u2");
  ClickEntry(*f.lstPosts2, 2);
  EXPECT_EQ(f.txtUsername->Text(), "u3");
  EXPECT_EQ(f.txtPassword->Text(), "pw3");
  QTest::mouseClick(f.txtPassword, Qt::LeftButton);
  QTest::keyClicks(f.txtPassword, "!");
  EXPECT_EQ(logins(), QStringList({"u1Q|plainpw1", "u2|pw2", "u3|pw3!"}));
  // The password box masks what it shows, under the skin too.
  EXPECT_EQ(f.txtPassword->displayText(), "****");

  // A double-click chooses the forum, fills the boxes and opens its address.
  DoubleClickEntry(*f.lstPosts2, 1);
  EXPECT_EQ(f.txtUsername->Text(), "u2");
  EXPECT_EQ(f.txtPassword->Text(), "pw2");
  EXPECT_TRUE(WaitUntil([&] { return f.WebBrowser1->LocationURL() == "http://f2/"; }))
      << f.WebBrowser1->LocationURL().toStdString();

  // "Remove URL" removes the forum clicked.
  ClickEntry(*f.lstPosts2, 0);
  QTest::mouseClick(f.cmdDel2, Qt::LeftButton);
  EXPECT_EQ(f.lstPosts2->Items(), QStringList({"f2", "f3"}));
  EXPECT_EQ(logins(), QStringList({"u2|pw2", "u3|pw3!"}));
}

// A click on the list's blank part keeps the forum chosen: a key typed next goes to its login,
// and "Remove URL" removes it.
TEST_F(UserInputTest, ABlankClickKeepsTheForumChosen) {
  writeData("posts2.txt", "f1|u1|p1\r\n\r\nf2|u2|p2\r\n\r\n");
  Form1 &f = show();
  ClickEntry(*f.lstPosts2, 1);
  QWidget *view = f.lstPosts2->viewport();
  const QPoint blank(10, view->height() - 4);
  ASSERT_EQ(f.lstPosts2->itemAt(blank), nullptr);
  QTest::mouseClick(view, Qt::LeftButton, {}, blank);
  EXPECT_EQ(f.txtUsername->Text(), "u2");

  QTest::mouseClick(f.txtUsername, Qt::LeftButton);
  ASSERT_TRUE(f.txtUsername->hasFocus());
  QTest::keyClicks(f.txtUsername, "Z");
  EXPECT_EQ(logins(), QStringList({"u1|p1", "u2Z|p2"}));
  QTest::mouseClick(f.cmdDel2, Qt::LeftButton);
  EXPECT_EQ(f.lstPosts2->Items(), QStringList({"f1"}));
  EXPECT_EQ(logins(), QStringList({"u1|p1"}));
}

// A long subject, restored at start-up or loaded from Saved Messages, shows from its start.
TEST_F(UserInputTest, ALongSubjectShowsItsStart) {
  const QString restored = "Restored subject " + QString(150, 'x');
  const QString saved = "Saved subject " + QString(150, 'y');
  ASSERT_TRUE(Settings::Save("data", "lastSubject", restored));
  writeData("messages.txt", ("m|" + saved + "\r\n").toUtf8());
  Form1 &f = show();
  const auto showsStart = [](TextBox *box) {
    return box->cursorPosition() == 0 &&
           box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10;
  };
  EXPECT_EQ(f.txtSubject->Text(), restored);
  EXPECT_TRUE(showsStart(f.txtSubject));

  QTest::mouseClick(f.cmdLoad, Qt::LeftButton);
  Form3 *w = Forms::Loaded<Form3>();
  ASSERT_NE(w, nullptr);
  ClickEntry(*w->List1, 0);
  EXPECT_EQ(w->txtSubject->Text(), saved);
  EXPECT_TRUE(showsStart(w->txtSubject));
  DoubleClickEntry(*w->List1, 0);
  EXPECT_EQ(f.txtSubject->Text(), saved);
  EXPECT_TRUE(showsStart(f.txtSubject));
}

// A paste of two lines into the format box keeps the first, by keys and by the context menu, and
// the message converts with that format.
TEST_F(UserInputTest, TheFormatBoxTakesTheFirstLineOfAPaste) {
  Form1 &f = show();
  f.txtMessage->SetText("see http://x.example/a");
  for (const WayIn way : {WayIn::CtrlV, WayIn::ContextMenu}) {
    focus(f.cmbConvert);
    f.cmbConvert->lineEdit()->selectAll();
    PasteInto(*f.cmbConvert->lineEdit(), way, "ubb\nzzz");
    EXPECT_EQ(f.cmbConvert->Text(), "ubb");
    boxes.boxes.clear();
    QTest::mouseClick(f.cmdPreview, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].prompt,
              "see [url=http://x.example/a]http://x.example/a[/url]\r\n\r\n");
  }
}

// A click shows the message clicked, a second click another, and "delete message" deletes the
// one on show; a double-click puts a subject holding "[br]" into the composer as it was typed.
TEST_F(UserInputTest, SavedMessagesActOnTheEntryClicked) {
  writeData("messages.txt", "one[br]two|first\r\nthree|Use [br] tags\r\n");
  Form1 &f = show();
  QTest::mouseClick(f.cmdLoad, Qt::LeftButton);
  Form3 *w = Forms::Loaded<Form3>();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());

  ClickEntry(*w->List1, 0);
  EXPECT_EQ(w->Text1->Text(), "one\r\ntwo");
  EXPECT_EQ(w->txtSubject->Text(), "first");
  ClickEntry(*w->List1, 1);
  EXPECT_EQ(w->Text1->Text(), "three");
  EXPECT_EQ(w->txtSubject->Text(), "Use [br] tags");

  DoubleClickEntry(*w->List1, 1);
  EXPECT_EQ(f.txtMessage->Text(), "three");
  EXPECT_EQ(f.txtSubject->Text(), "Use [br] tags");
  EXPECT_EQ(Settings::Get("data", "lastSubject", ""), "Use [br] tags");

  ClickEntry(*w->List1, 0);
  QTest::mouseClick(w->Command1, Qt::LeftButton);
  EXPECT_EQ(readData("messages.txt"), "three|Use [br] tags\r\n\r\n");

  // Saved again, the subject comes back as typed.
  QTest::mouseClick(f.cmdSave, Qt::LeftButton);
  EXPECT_EQ(readData("messages.txt"), "three|Use [br] tags\r\nthree|Use [br] tags\r\n");
}

// Tab moves on from the message box and types nothing; Shift+Enter is a line break of the
// outgoing text; a format typed in another letter case stays as typed and converts nothing.
TEST_F(UserInputTest, TheComposerTakesKeysAsADesktopFormDoes) {
  Form1 &f = show();
  f.txtMessage->SetText("");
  focus(f.txtMessage);
  QTest::keyClicks(f.txtMessage, "see http://x.example/a");
  QTest::keyClick(f.txtMessage, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(f.txtMessage, "next");
  QTest::keyClick(f.txtMessage, Qt::Key_Tab);
  EXPECT_FALSE(f.txtMessage->hasFocus());
  EXPECT_EQ(f.txtMessage->Text(), "see http://x.example/a\r\nnext");

  const QString converted = "see <a href='http://x.example/a'>http://x.example/a</a>\r\nnext"
                            "\r\n\r\n";
  const struct {
    const char *typed;
    QString outgoing;
  } cases[] = {{"HTML", "see http://x.example/a\r\nnext\r\n\r\n"}, {"html", converted}};
  for (const auto &c : cases) {
    focus(f.cmbConvert);
    f.cmbConvert->lineEdit()->selectAll();
    QTest::keyClicks(f.cmbConvert->lineEdit(), c.typed);
    QTest::keyClick(f.cmbConvert->lineEdit(), Qt::Key_Tab);
    ASSERT_FALSE(f.cmbConvert->hasFocus());
    EXPECT_EQ(f.cmbConvert->Text(), c.typed);
    boxes.boxes.clear();
    QTest::mouseClick(f.cmdPreview, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].prompt, c.outgoing) << c.typed;
  }
}

// A paste of several lines into the address box puts its first line where the cursor is.
TEST_F(UserInputTest, TheAddressBoxTakesTheFirstLineOfAPaste) {
  Form1 &f = show();
  settle();
  f.Text5->SetText("127.0.0.1/page");
  focus(f.Text5);
  f.Text5->setCursorPosition(0);
  QGuiApplication::clipboard()->setText("1\nsecond line");
  QTest::keyClick(f.Text5, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.Text5->Text(), "1127.0.0.1/page");
}

// An address typed without its scheme and sent with Enter: once the page has loaded, the box
// shows the browser's address with the cursor at its end, so that a key typed next follows it;
// also when the user has gone to another window while the page was loading, and comes back.
TEST_F(UserInputTest, AKeyTypedAfterEnterInTheAddressBoxFollowsTheAddress) {
  for (const bool away : {false, true}) {
    SCOPED_TRACE(away ? "in another window while the page loads" : "in the window");
    LocalHttpServer server;
    QPointer<QTcpSocket> held;
    server.rawRoute("/a.html", [&](QTcpSocket *socket, const QByteArray &) { held = socket; });
    Form1 &f = show();
    settle();
    const QString typed = QString("127.0.0.1:%1/a.html").arg(server.port());
    const QString address = server.url("/a.html").toString();
    ASSERT_EQ(address, "http://" + typed);

    QTest::mouseClick(f.Text5, Qt::LeftButton);
    ASSERT_TRUE(f.Text5->hasFocus());
    QTest::keyClick(f.Text5, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.Text5, typed);
    QTest::keyClick(f.Text5, Qt::Key_Return);
    ASSERT_TRUE(
        WaitUntil([&] { return held != nullptr && f.StatusBar1->PanelText(1) == "Connecting"; }));
    QWidget other;
    if (away) {
      other.show();
      activate(other);
      ASSERT_FALSE(f.Text5->hasFocus());
    }
    held->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n" +
                Page("A", "a"));
    held->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] {
      return f.WebBrowser1->LocationURL() == address && f.StatusBar1->PanelText(1) == "Complete";
    }));
    EXPECT_EQ(f.Text5->Text(), address);
    if (away)
      activate(f);
    ASSERT_TRUE(f.Text5->hasFocus());
    QTest::keyClicks(f.Text5, "Z");
    EXPECT_EQ(f.Text5->Text(), address + "Z");
    Forms::Unload<Form1>();
  }
}
