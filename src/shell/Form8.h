#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"

// The help window: "Help.rtf" from the program folder, and whether it opens at start-up.
class Form8 : public Form {
  Q_OBJECT
public:
  Form8();

  RichTextBox *rtf1;
  CheckBox *Check1;

  // Whether the load found the help document; the window is shown only then.
  bool blnFound = false;

protected:
  void Form_Load() override;

private:
  void Check1_Click();
};
