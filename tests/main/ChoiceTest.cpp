#include <QApplication>
#include <QKeyEvent>

#include "main/Form3.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindow.h"

// An entry counts as chosen only when it was chosen: the windows are open for real, and the
// keyboard focus reaches their lists as a user moves it, with Tab and by switching windows.
class ChoiceTest : public MainWindowTest {
protected:
  void TearDown() override {
    Forms::Unload<Form3>();
    MainWindowTest::TearDown();
  }

  // From `from`, Tab until the list has the focus.
  static void tabInto(QWidget *from, QWidget *list) {
    from->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return from->hasFocus(); }));
    for (int i = 0; i < 20 && !list->hasFocus(); ++i) {
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QApplication::sendEvent(QApplication::focusWidget(), &tab);
      QCoreApplication::processEvents();
    }
    ASSERT_TRUE(list->hasFocus());
  }
  // Another window takes the activation and gives it back.
  static void switchAwayAndBack(QWidget &w) {
    QWidget other;
    other.show();
    activate(other);
    activate(w);
  }
};

TEST_F(ChoiceTest, TabbingIntoTheForumListSelectsNoForum) {
  writeData("posts2.txt", "f1|u1|p1\r\n\r\nf2|u2|p2\r\n\r\n");
  Form1 &f = show();
  const QByteArray file = readData("posts2.txt");
  tabInto(f.cmdAdd2, f.lstPosts2);
  switchAwayAndBack(f);
  EXPECT_EQ(f.lstPosts2->ListIndex(), -1);
  EXPECT_EQ(f.txtUsername->Text(), "");
  EXPECT_EQ(f.txtPassword->Text(), "");
  EXPECT_FALSE(f.txtUsername->Enabled());

  f.cmdDel2->click();
  EXPECT_EQ(f.lstPosts2->Items(), QStringList({"f1", "f2"}));
  EXPECT_EQ(f.lstLogins->Items(), QStringList({"u1|p1", "u2|p2"}));
  EXPECT_EQ(readData("posts2.txt"), file);
}

TEST_F(ChoiceTest, RemoveWatchAfterTabbingIntoTheListRemovesNothing) {
  writeData("posts.txt", "http://t1/\r\n\r\nhttp://t2/\r\n\r\n");
  writeData("sizes.txt", "100\r\n\r\n200\r\n\r\n");
  Form1 &f = show();
  f.TabStrip2->SelectTab(2);
  tabInto(f.cmdAdd, f.lstPosts);
  switchAwayAndBack(f);
  EXPECT_EQ(f.lstPosts->ListIndex(), -1);

  f.cmdDel->click();
  EXPECT_EQ(f.lstPosts->Items(), QStringList({"http://t1/", "http://t2/"}));
  EXPECT_EQ(f.lstSizes->Items(), QStringList({"100", "200"}));
}

TEST_F(ChoiceTest, DeleteWithoutChoosingKeepsEverySavedMessage) {
  Form1 &f = show();
  writeData("messages.txt", "first|one\r\nsecond|two\r\n");
  f.cmdLoad->click();
  Form3 *w = Forms::Loaded<Form3>();
  ASSERT_NE(w, nullptr);
  activate(*w);
  ASSERT_TRUE(WaitUntil([&] { return w->List1->hasFocus(); }));
  switchAwayAndBack(*w);
  EXPECT_EQ(w->List1->ListIndex(), -1);

  w->Command1->click();
  EXPECT_EQ(readData("messages.txt"), "first|one\r\nsecond|two\r\n\r\n");
  EXPECT_EQ(w->List1->Items(), QStringList({"first|one", "second|two", ""}));
}
