/*
 * Checks the main window's menu bar. Each item must leave exactly the same trace as the button
 * click or tab selection it stands for. New Message must empty the message and subject, the panel
 * tabs must show one panel at a time, and the bar's captions and order must match exactly. A trace
 * comes from resetting the form and files to one state, running a command, and joining boxes,
 * typed keys, messages.txt, open windows, tab and list visibility and the status text into one
 * string.
 */
#include <QMenuBar>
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
  // Commands such as Load and Options open Form3 and frmCustom, so both are unloaded here and do
  // not outlive the test.
  void TearDown() override {
    Forms::Unload<Form3>();
    Forms::Unload<frmCustom>();
    MainWindowTest::TearDown();
  }

  // The same starting point for every command.
  void reset(Form1 &f) {
    // Unloading the secondary windows and reseeding messages.txt give a run of the menu item and a
    // run of its button the same starting state, so their traces can be compared as text.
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

  // Chooses a menu item as the user does: its entry, found by the captions the user reads, is
  // triggered as a click on it triggers it.
  static void Choose(Form1 &f, const QString &menu, const QString &item) {
    // The last match across all menus wins. A caption that matches nothing fails the assertion
    // below, which names the menu and item.
    QAction *entry = nullptr;
    for (const QAction *title : f.menuBar()->actions())
      if (title->text() == menu && title->menu())
        for (QAction *action : title->menu()->actions())
          if (action->text() == item)
            entry = action;
    ASSERT_NE(entry, nullptr) << (menu + ", " + item).toStdString();
    // QAction ignores trigger() while disabled, so without this check a disabled item would look
    // like one that does nothing.
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
  }

  // Everything a command of these menus can change, as one text.
  QString effects(Form1 &f, const Keyboard::Recorder &keys) {
    // Waits until queued keystrokes have been sent, so the typing done by the paste commands is
    // part of the recorded text.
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
  settle();
  using Command = std::function<void(Form1 &)>;
  // Turns a member pointer such as &Form1::cmdSave into a command that clicks that button on
  // whichever form it is given.
  const auto button = [](CommandButton *Form1::*b) { return [b](Form1 &w) { (w.*b)->click(); }; };
  const auto paste = [](int i) { return [i](Form1 &w) { w.cmdPaste[i]->click(); }; };
  const auto tab = [](int i) { return [i](Form1 &w) { w.TabStrip1->SelectTab(i); }; };
  const Command none = [](Form1 &) {};
  const struct {
    const char *menu, *item;
    Command same;
    // &All posts is chosen from tab 2. In the reset state tab 1 is already selected, so the item
    // would change nothing and fail the check that it does something.
    Command from = nullptr; // the state the item is chosen in, when not the reset one
  } items[] = {
      {"&File", "&Save Message", button(&Form1::cmdSave)},
      {"&File", "&Load Message", button(&Form1::cmdLoad)},
      {"&Tools", "&Preview", button(&Form1::cmdPreview)},
      {"&Tools", "Auto &Insert", button(&Form1::cmdMessage)},
      {"&Tools", "&Check Replies",
       [](Form1 &w) {
         w.TabStrip1->SelectTab(2);
         w.cmdReplies->click();
       }},
      {"&Tools", "&Options", button(&Form1::cmdOptions)},
      {"&Tools", "Paste Message", paste(3)},
      {"&Tools", "Paste Subject", paste(0)},
      {"&Tools", "Paste Username", paste(1)},
      {"&Tools", "Paste Password", paste(2)},
      {"&View", "&Saved Messages", button(&Form1::cmdLoad)},
      {"&View", "&All posts", tab(1), tab(2)},
      {"&View", "&Replies", tab(2)},
      {"&View", "&Templates", button(&Form1::cmdOptions)},
  };
  for (const auto &item : items) {
    SCOPED_TRACE(std::string(item.menu) + ", " + item.item);
    const auto outcome = [&](const Command &command) {
      reset(f);
      (item.from ? item.from : none)(f);
      const Keyboard::Recorder keys;
      command(f);
      return effects(f, keys);
    };
    const QString byMenu = outcome([&](Form1 &w) { Choose(w, item.menu, item.item); });
    // The first check ties the item to its button. The second stops an item and a button that both
    // do nothing from passing as equal.
    EXPECT_EQ(byMenu, outcome(item.same));
    EXPECT_NE(byMenu, outcome(none)) << "the item does something";
  }
}

TEST_F(MenusTest, NewMessageEmptiesBothBoxesAndStoresTheEmptySubject) {
  Form1 &f = load();
  f.txtMessage->SetText(QString(5000, 'm') + "\r\nmore");
  f.txtSubject->SetText("a subject");
  f.cmbConvert->SetListIndex(1);
  Choose(f, "&File", "&New Message");
  EXPECT_EQ(f.txtMessage->Text(), "");
  EXPECT_EQ(f.txtSubject->Text(), "");
  // The emptied subject is stored as an empty value, not left missing, which would read back as
  // the "absent" default.
  EXPECT_EQ(Settings::Get("data", "lastSubject", "absent"), "");
  EXPECT_EQ(f.cmbConvert->ListIndex(), 1) << "nothing else is reset";
}

TEST_F(MenusTest, ThePanelTabsShowExactlyOnePanel) {
  Form1 &f = load();
  f.Show();
  // Reads as two digits, Frame4 then Frame3, so "10" means only the Your Forums panel shows.
  const auto shown = [&f] {
    return QStringLiteral("%1%2").arg(f.Frame4->isVisible()).arg(f.Frame3->isVisible());
  };
  EXPECT_EQ(shown(), "10") << "every start begins on Your Forums";
  // View, Replies while Your Forums is shown changes nothing that shows.
  Choose(f, "&View", "&Replies");
  EXPECT_EQ(shown(), "10");
  f.TabStrip2->SelectTab(2);
  EXPECT_EQ(shown(), "01");
  // lstNew shows because View, Replies chose the replies list earlier, while its panel was still
  // hidden.
  EXPECT_TRUE(f.lstNew->isVisible()) << "the replies list chosen before is on show";
  EXPECT_FALSE(f.lstPosts->isVisible());
  f.TabStrip2->SelectTab(1);
  EXPECT_EQ(shown(), "10");
}

TEST_F(MenusTest, TheMenuBarShowsEveryItemInItsPlace) {
  Form1 &f = load();
  QStringList bar;
  for (const QAction *title : f.menuBar()->actions()) {
    ASSERT_NE(title->menu(), nullptr) << title->text().toStdString();
    QStringList entries;
    for (const QAction *entry : title->menu()->actions()) {
      SCOPED_TRACE(entry->text().toStdString());
      entries << entry->text();
      EXPECT_TRUE(entry->isEnabled());
      EXPECT_TRUE(entry->isVisible());
      EXPECT_FALSE(entry->isCheckable());
      EXPECT_FALSE(entry->isSeparator());
      // No item has a shortcut; the & in each caption is only a mnemonic.
      EXPECT_TRUE(entry->shortcut().isEmpty());
    }
    bar << title->text() + ": " + entries.join(" | ");
  }
  EXPECT_EQ(bar, QStringList({
                     "&File: &New Message | &Save Message | &Load Message | E&xit",
                     "&Tools: &Preview | Auto &Insert | &Check Replies | &Options | Paste Message "
                     "| Paste Subject | Paste Username | Paste Password",
                     "&View: &Saved Messages | &All posts | &Replies | &Templates",
                     "&Help: View &Help",
                     "About: About this software",
                 }));
}
