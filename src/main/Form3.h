#pragma once
#include <QList>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Skin.h"

class QFrame;

// The Saved Messages window: every line of "messages.txt", one record shown in full on a click,
// copied into the composer on a double-click, deleted on "delete message".
class Form3 : public Form {
  Q_OBJECT
  friend class Form3Test;

public:
  Form3();

  // Opens the one window: loads it unless it is loaded, then shows it and brings it forward.
  // A load that finds no saved messages shows its message and leaves no window.
  static void Open();

  void LoadSavedMessages();
  void DeleteSavedMessage(short index);

  Label *Label2, *Label3;
  // Elements 0 and 2; element 1 does not exist.
  Label *Label1[3] = {};
  QFrame *Line1;
  ListBox *List1;
  TextBox *txtSubject;
  MultiLineTextBox *Text1;
  CommandButton *Command1;
  QList<SkinLabel *> SkinLabel1;

protected:
  void Form_Load() override;

private:
  void Command1_Click();
  void List1_Click();
  void List1_DblClick();

  // Whether the last listing found the file.
  bool fileFound_ = false;
};
