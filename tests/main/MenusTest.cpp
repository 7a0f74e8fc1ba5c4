#include <functional>

#include "common/Settings.h"
#include "main/Form3.h"
#include "platform/Keyboard.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindow.h"
#include "templates/frmCustom.h"

// The menus run the buttons' commands and select the watched list's tabs.
class MenusTest : public MainWindowTest {
protected:
  void TearDown() override {
    Forms::Unload<Form3>();
    Forms::Unload<frmCustom>();
    MainWindowTest::TearDown();
  }

  // The same starting point for every command.
  void reset(Form1 &f) {
    Forms::Unload<Form3>();
    Forms::Unload<frmCustom>();
    boxes.boxes.clear();
    writeData("messages.txt", "saved before|old subject\r\n\r\n");
    f.TabStrip1->SelectTab(1);
    f.StatusBar1->SetPanelText(1, QString());
    f.txtSubject->SetText("the subject");
    f.txtMessage->SetText("the message");
    f.txtUsername->SetText("the user");
    f.txtPassword->SetText("the password");
  }

  // Everything a command of these menus can change, as one text.
  QString effects(Form1 &f, const Keyboard::Recorder &keys) {
    EXPECT_TRUE(WaitUntil([] { return !Keyboard::Pending(); }));
    QStringList seen;
    for (const MsgBoxRecorder::Box &box : boxes.boxes)
      seen << "box " + box.title + ": " + box.prompt;
    seen << "typed " + keys.Typed();
    seen << "messages.txt " + QString::fromUtf8(readData("messages.txt"));
    const Form3 *library = Forms::Loaded<Form3>();
    const frmCustom *editor = Forms::Loaded<frmCustom>();
    seen << QStringLiteral("library %1, editor %2")
                .arg(library && library->isVisible())
                .arg(editor && editor->isVisible());
    seen << QStringLiteral("tab %1, replies list %2, all list %3")
                .arg(f.TabStrip1->SelectedIndex())
                .arg(!f.lstNew->isHidden())
                .arg(!f.lstPosts->isHidden());
    seen << "status " + f.StatusBar1->PanelText(1);
    return seen.join('\n');
  }
};

TEST_F(MenusTest, EveryItemDoesWhatItsButtonOrTabDoes) {
  Form1 &f = load();
  // The first page (the website, out of reach here) settles before the commands run.
  ASSERT_TRUE(WaitUntil([&f] { return f.StatusBar1->PanelText(1) == "Complete"; }));
  using Command = std::function<void(Form1 &)>;
  const auto button = [](CommandButton *Form1::*b) { return [b](Form1 &w) { (w.*b)->click(); }; };
  const auto paste = [](int i) { return [i](Form1 &w) { w.cmdPaste[i]->click(); }; };
  const auto tab = [](int i) { return [i](Form1 &w) { w.TabStrip1->SelectTab(i); }; };
  const struct {
    const char *item;
    MenuItemArray *Form1::*menu;
    int index;
    Command same;
  } items[] = {
      {"File, Save Message", &Form1::fileMenuItem, 1, button(&Form1::cmdSave)},
      {"File, Load Message", &Form1::fileMenuItem, 2, button(&Form1::cmdLoad)},
      {"Tools, Preview", &Form1::toolsMenuItem, 0, button(&Form1::cmdPreview)},
      {"Tools, Auto Insert", &Form1::toolsMenuItem, 1, button(&Form1::cmdMessage)},
      {"Tools, Check Replies", &Form1::toolsMenuItem, 2,
       [](Form1 &w) {
         w.TabStrip1->SelectTab(2);
         w.cmdReplies->click();
       }},
      {"Tools, Options", &Form1::toolsMenuItem, 3, button(&Form1::cmdOptions)},
      {"Tools, Paste Message", &Form1::toolsMenuItem, 4, paste(3)},
      {"Tools, Paste Subject", &Form1::toolsMenuItem, 5, paste(0)},
      {"Tools, Paste Username", &Form1::toolsMenuItem, 6, paste(1)},
      {"Tools, Paste Password", &Form1::toolsMenuItem, 7, paste(2)},
      {"View, Saved Messages", &Form1::viewMenuItem, 0, button(&Form1::cmdLoad)},
      {"View, All posts", &Form1::viewMenuItem, 1, tab(1)},
      {"View, Replies", &Form1::viewMenuItem, 2, tab(2)},
      {"View, Templates", &Form1::viewMenuItem, 3, button(&Form1::cmdOptions)},
  };
  QString untouched;
  {
    reset(f);
    const Keyboard::Recorder keys;
    untouched = effects(f, keys);
  }
  for (const auto &item : items) {
    SCOPED_TRACE(item.item);
    QString byMenu, byButton;
    {
      reset(f);
      const Keyboard::Recorder keys;
      emit(f.*item.menu)->Click(item.index);
      byMenu = effects(f, keys);
    }
    {
      reset(f);
      const Keyboard::Recorder keys;
      item.same(f);
      byButton = effects(f, keys);
    }
    EXPECT_EQ(byMenu, byButton);
    // View, All posts selects the tab that is selected already: its effect is that none shows.
    if (QString(item.item) != "View, All posts")
      EXPECT_NE(byMenu, untouched);
  }
}

TEST_F(MenusTest, NewMessageEmptiesBothBoxesAndStoresTheEmptySubject) {
  Form1 &f = load();
  f.txtMessage->SetText(QString(5000, 'm') + "\r\nmore");
  f.txtSubject->SetText("a subject");
  f.cmbConvert->SetListIndex(1);
  emit f.fileMenuItem->Click(0);
  EXPECT_EQ(f.txtMessage->Text(), "");
  EXPECT_EQ(f.txtSubject->Text(), "");
  EXPECT_EQ(Settings::Get("data", "lastSubject", "absent"), "");
  EXPECT_EQ(f.cmbConvert->ListIndex(), 1) << "nothing else is reset";
}

TEST_F(MenusTest, ThePanelTabsShowExactlyOnePanel) {
  Form1 &f = load();
  f.Show();
  const auto shown = [&f] {
    return QStringLiteral("%1%2").arg(f.Frame4->isVisible()).arg(f.Frame3->isVisible());
  };
  EXPECT_EQ(shown(), "10") << "every start begins on Your Forums";
  // View, Replies while Your Forums is shown changes nothing that shows.
  emit f.viewMenuItem->Click(2);
  EXPECT_EQ(shown(), "10");
  f.TabStrip2->SelectTab(2);
  EXPECT_EQ(shown(), "01");
  EXPECT_TRUE(f.lstNew->isVisible()) << "the replies list chosen before is on show";
  EXPECT_FALSE(f.lstPosts->isVisible());
  f.TabStrip2->SelectTab(1);
  EXPECT_EQ(shown(), "10");
}
