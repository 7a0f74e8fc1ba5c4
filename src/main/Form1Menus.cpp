/*
 * Routes the File, Tools and View menu items to the handlers the buttons use, and switches the
 * lower-left frames from TabStrip2. Each case number is the item's position in its menu; an index
 * with no case does nothing.
 */
#include "main/Form1.h"

// The menus give the buttons' commands; each item runs its button's handler as a click does.
void Form1::connectMenus() {
  connect(fileMenuItem, &MenuItemArray::Click, this, &Form1::fileMenuItem_Click);
  connect(toolsMenuItem, &MenuItemArray::Click, this, &Form1::toolsMenuItem_Click);
  connect(viewMenuItem, &MenuItemArray::Click, this, &Form1::viewMenuItem_Click);
  connect(TabStrip2, &TabStrip::Click, this, &Form1::TabStrip2_Click);
}

void Form1::fileMenuItem_Click(int Index) {
  switch (Index) {
  case 0:
    // File item 0 starts a new message by emptying both the message and the subject.
    txtMessage->SetText(QString());
    txtSubject->SetText(QString());
    break;
  case 1:
    cmdSave_Click();
    break;
  case 2:
    cmdLoad_Click();
    break;
  case 3:
    // Leaving by the menu keeps what the user did, as the close box does.
    close();
    break;
  }
}

void Form1::toolsMenuItem_Click(int Index) {
  switch (Index) {
  case 0:
    cmdPreview_Click();
    break;
  case 1:
    cmdMessage_Click();
    break;
  case 2:
    // Tab 2 is the same tab View item 2 selects; it is shown before the reply check runs.
    TabStrip1->SelectTab(2);
    cmdReplies_Click();
    break;
  case 3:
    cmdOptions_Click();
    break;
  case 4:
    // Items 4 to 7 paste the message, subject, username and password, which are paste indexes 3,
    // 0, 1 and 2.
    cmdPaste_Click(3);
    break;
  case 5:
    cmdPaste_Click(0);
    break;
  case 6:
    cmdPaste_Click(1);
    break;
  case 7:
    cmdPaste_Click(2);
    break;
  }
}

void Form1::viewMenuItem_Click(int Index) {
  switch (Index) {
  case 0:
    cmdLoad_Click();
    break;
  case 1:
    TabStrip1->SelectTab(1);
    break;
  case 2:
    TabStrip1->SelectTab(2);
    break;
  case 3:
    cmdOptions_Click();
    break;
  }
}

void Form1::TabStrip2_Click() {
  // Tab 1 shows Frame4 and tab 2 shows Frame3; any other index leaves both frames as they were.
  switch (TabStrip2->SelectedIndex()) {
  case 1:
    Frame3->SetVisible(false);
    Frame4->SetVisible(true);
    break;
  case 2:
    Frame3->SetVisible(true);
    Frame4->SetVisible(false);
    break;
  }
}
