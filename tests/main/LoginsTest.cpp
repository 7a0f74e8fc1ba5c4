#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "common/DataFiles.h"
#include "platform/DataFolder.h"
#include "platform/DataProtection.h"
#include "platform/UserConfig.h"
#include "platform/WebBrowser.h"
#include "support/Fixtures.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindow.h"

// The "Your Forums" panel: forums, their user names and passwords, and "posts2.txt".
class ForumLoginsTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    server.route("/forum", Page("Forum", "<p>forum</p>"));
    server.route("/other", Page("Other", "<p>other</p>"));
  }

  void go(const QString &path) {
    const QString address = server.url(path).toString();
    form().WebBrowser1->Navigate(address);
    ASSERT_TRUE(WaitUntil([&] { return form().WebBrowser1->LocationURL() == address; }));
  }

  // The records of "posts2.txt" as address, user name as read back, and password field.
  struct Record {
    QString address, user, field;
  };
  QList<Record> records() {
    QStringList lines;
    EXPECT_TRUE(DataFiles::ReadRecords(DataFolder::File("posts2.txt"), &lines));
    QList<Record> result;
    for (const QString &line : lines) {
      const DataFiles::Login login = DataFiles::ParseLoginRecord(line);
      result.append({login.address, DataFiles::SplitLoginRow(login.row).user,
                     line.mid(line.lastIndexOf('|') + 1)});
    }
    return result;
  }
  // Closes the main window as the user does and loads it again, as the next run does.
  Form1 &restart() {
    form().close();
    EXPECT_TRUE(WaitUntil([] { return Forms::Loaded<Form1>() == nullptr; }));
    return load();
  }
  static QString opened(const QString &field) {
    QString plain;
    return DataProtection::Unprotect(field, &plain) ? plain : QStringLiteral("<does not open>");
  }
  // Typed after what the box holds, as after a click at its end.
  void type(TextBox *box, const QString &text) {
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, text);
  }

  LocalHttpServer server;
};

TEST_F(ForumLoginsTest, AddingThePageTwiceAddsOneForumAndEveryKeystrokeIsSaved) {
  Form1 &f = load();
  go("/forum");
  const QString forum = server.url("/forum").toString();
  f.cmdAdd2->click();
  f.cmdAdd2->click();

  EXPECT_EQ(f.lstPosts2->Items(), QStringList{forum});
  EXPECT_EQ(f.lstPosts2->ListIndex(), 0);
  EXPECT_EQ(f.StatusBar1->PanelText(2), forum);
  EXPECT_TRUE(f.txtUsername->Enabled());
  EXPECT_TRUE(f.txtPassword->Enabled());
  EXPECT_EQ(f.txtUsername->Text(), "Enter Username");
  EXPECT_EQ(f.txtPassword->Text(), "");
  EXPECT_EQ(f.lstLogins->Items(), QStringList{"Enter Username|"});
  ASSERT_EQ(records().size(), 1);
  EXPECT_EQ(records()[0].address, forum);
  EXPECT_EQ(records()[0].user, "Enter Username");
  EXPECT_EQ(opened(records()[0].field), "");

  f.txtUsername->SetText("");
  type(f.txtUsername, "me");
  EXPECT_EQ(records()[0].user, "me");
  type(f.txtPassword, "s");
  EXPECT_EQ(opened(records()[0].field), "s");
  type(f.txtPassword, "ecret");
  EXPECT_EQ(f.txtPassword->echoMode(), QLineEdit::Password);
  EXPECT_EQ(opened(records()[0].field), "secret");
  EXPECT_FALSE(readData("posts2.txt").contains("|secret"));
  EXPECT_EQ(f.lstLogins->Items(), QStringList{"me|secret"});

  // A double-click opens the forum.
  go("/other");
  emit f.lstPosts2->DblClick();
  EXPECT_TRUE(WaitUntil([&] { return f.WebBrowser1->LocationURL() == forum; }));
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

// The boxes already show what a new forum starts with, so setting them changes nothing: the new
// row is written from them all the same.
TEST_F(ForumLoginsTest, ASecondForumAddedRightAfterTheFirstHoldsWhatTheBoxesShow) {
  Form1 &f = load();
  go("/forum");
  f.cmdAdd2->click();
  go("/other");
  f.cmdAdd2->click();

  EXPECT_EQ(f.lstPosts2->ListIndex(), 1);
  EXPECT_EQ(f.txtUsername->Text(), "Enter Username");
  EXPECT_EQ(f.txtPassword->Text(), "");
  EXPECT_EQ(f.lstLogins->Items(), QStringList({"Enter Username|", "Enter Username|"}));
  const QList<Record> written = records();
  ASSERT_EQ(written.size(), 2);
  EXPECT_EQ(written[1].address, server.url("/other").toString());
  EXPECT_EQ(written[1].user, "Enter Username");
  EXPECT_EQ(opened(written[1].field), "");
}

TEST_F(ForumLoginsTest, RemovingTheLastForumLeavesTheFileEmpty) {
  const QString sealed = DataProtection::Protect("pw");
  writeData("posts2.txt", ("f|u|" + sealed + "\r\n\r\n").toUtf8());
  Form1 &f = load();
  f.cmdDel2->click(); // nothing selected: nothing happens
  EXPECT_EQ(f.lstPosts2->ListCount(), 1);

  f.lstPosts2->SetListIndex(0);
  f.cmdDel2->click();
  EXPECT_EQ(readData("posts2.txt"), "");
  EXPECT_EQ(f.lstPosts2->ListIndex(), -1);
  EXPECT_EQ(f.lstLogins->ListCount(), 0);
  EXPECT_EQ(f.txtUsername->Text(), "u");
  EXPECT_TRUE(f.txtUsername->Enabled());

  type(f.txtUsername, "x");
  EXPECT_EQ(f.lstLogins->ListCount(), 0);
  EXPECT_EQ(readData("posts2.txt"), "");
}

TEST_F(ForumLoginsTest, PlainPasswordsOfAnOldFileLoadAndAreProtectedAtTheNextWrite) {
  writeData("posts2.txt", "f1|u1|p1\r\n\r\nf2|u2|p2\r\n\r\n");
  Form1 &f = load();
  f.lstPosts2->SetListIndex(0);
  EXPECT_EQ(f.txtUsername->Text(), "u1");
  EXPECT_EQ(f.txtPassword->Text(), "p1");

  const QList<Record> written = records();
  ASSERT_EQ(written.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const QString password = QStringLiteral("p%1").arg(i + 1);
    EXPECT_NE(written[i].field, password);
    EXPECT_EQ(opened(written[i].field), password);
  }
}

TEST_F(ForumLoginsTest, UserNamesAndPasswordsHoldingABarSurviveARestart) {
  writeData("posts2.txt", "f1|u1|p1\r\n\r\nf2\r\n\r\n");
  Form1 *f = &load();
  f->lstPosts2->SetListIndex(1);
  f->txtUsername->SetText("a|b|c");
  type(f->txtPassword, "p|q|r");
  f->lstPosts2->SetListIndex(0);
  f->lstPosts2->SetListIndex(1);
  EXPECT_EQ(f->txtUsername->Text(), "a|b|c");
  EXPECT_EQ(f->txtPassword->Text(), "p|q|r");
  type(f->txtUsername, "|");

  Forms::Unload<Form1>();
  f = &load();
  f->lstPosts2->SetListIndex(1);
  EXPECT_EQ(f->txtUsername->Text(), "a|b|c|");
  EXPECT_EQ(f->txtPassword->Text(), "p|q|r");
  EXPECT_EQ(records()[1].user, "a|b|c|");
  EXPECT_EQ(opened(records()[1].field), "p|q|r");
}

// Without a key nothing is written: the file keeps the protected passwords it held, and the box
// tells why without the password.
TEST_F(ForumLoginsTest, APasswordThatCannotBeProtectedLeavesTheFileAsItWas) {
  const QByteArray before = ("f|u|" + DataProtection::Protect("old") + "\r\n\r\n").toUtf8();
  writeData("posts2.txt", before);
  Form1 &f = load();
  QTemporaryDir dir;
  UserConfig::SetForTesting(UnmakeableFolder(dir));

  f.lstPosts2->SetListIndex(0);
  f.txtPassword->SetText("");
  type(f.txtPassword, "secret");
  EXPECT_EQ(readData("posts2.txt"), before);
  ASSERT_FALSE(boxes.boxes.isEmpty());
  for (const auto &box : boxes.boxes) {
    EXPECT_TRUE(
        box.prompt.startsWith("There was an error saving your logins.\r\n\r\nError Number "))
        << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains(QRegularExpression("Error Number [0-9]+\r\n.+")));
    EXPECT_FALSE(box.prompt.contains("secret"));
    EXPECT_EQ(box.buttons, vbOKOnly);
  }
  EXPECT_FALSE(f.StatusBar1->PanelText(1).contains("secret"));
  EXPECT_FALSE(f.StatusBar1->PanelText(2).contains("secret"));
}

// A password sealed under a key that is gone is not shown, not sealed again as text, and comes
// back when the key does; a plain one beside it that has the shape of Base64 is shown and sealed.
TEST_F(ForumLoginsTest, APlainPasswordIsSealedAndOneWhoseKeyIsLostIsWrittenBackUnchanged) {
  QTemporaryDir oldKey;
  UserConfig::SetForTesting(oldKey.path());
  const QString sealed = DataProtection::Protect("old secret");
  UserConfig::SetForTesting(configDir.path());
  const QString plain = "0123456789abcdefghijABCDEFGHIJ0123456789abcdefghijABCDEF";
  writeData("posts2.txt", ("f|u|" + sealed + "\r\n\r\ng|v|" + plain + "\r\n\r\n").toUtf8());

  Form1 *f = &load();
  f->lstPosts2->SetListIndex(1);
  EXPECT_EQ(f->txtPassword->Text(), plain);
  f->lstPosts2->SetListIndex(0);
  EXPECT_EQ(f->txtUsername->Text(), "u");
  EXPECT_EQ(f->txtPassword->Text(), "");
  type(f->txtUsername, "2");
  EXPECT_EQ(records()[0].user, "u2");
  EXPECT_EQ(records()[0].field, sealed);
  EXPECT_TRUE(records()[1].field.startsWith(DataProtection::Mark));
  EXPECT_EQ(opened(records()[1].field), plain);
  EXPECT_FALSE(readData("posts2.txt").contains(plain.toUtf8()));

  f = &restart();
  EXPECT_EQ(records()[0].field, sealed);
  f->lstPosts2->SetListIndex(1);
  EXPECT_EQ(f->txtPassword->Text(), plain);

  UserConfig::SetForTesting(oldKey.path());
  const DataFiles::Login restored = DataFiles::ParseLoginRecord("f|u2|" + records()[0].field);
  EXPECT_EQ(DataFiles::SplitLoginRow(restored.row).password, "old secret");
  UserConfig::SetForTesting(configDir.path());

  // A password the user types takes its place.
  f->lstPosts2->SetListIndex(0);
  type(f->txtPassword, "new");
  EXPECT_EQ(opened(records()[0].field), "new");
}

// A user name pasted with a line break stays in its own record: after a restart the forum keeps
// its user name and password, and no other forum appears.
TEST_F(ForumLoginsTest, AUserNamePastedWithALineBreakComesBackAfterARestart) {
  writeData("posts2.txt", ("f|u|" + DataProtection::Protect("pw") + "\r\n\r\n").toUtf8());
  Form1 *f = &load();
  f->Show();
  f->activateWindow();
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == f; }));
  f->lstPosts2->SetListIndex(0);
  f->txtUsername->SetText("");
  f->txtUsername->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == f->txtUsername; }));
  QGuiApplication::clipboard()->setText("bob\r\n");
  QTest::keyClick(f->txtUsername, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f->txtUsername->Text(), "bob");

  f = &restart();
  EXPECT_EQ(f->lstPosts2->Items(), QStringList{"f"});
  f->lstPosts2->SetListIndex(0);
  EXPECT_EQ(f->txtUsername->Text(), "bob");
  EXPECT_EQ(f->txtPassword->Text(), "pw");
  EXPECT_EQ(records().size(), 1);
}
