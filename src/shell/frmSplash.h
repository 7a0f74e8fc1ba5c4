#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Skin.h"

// The window the program starts with: a picture while a short timer runs, then the main window.
class frmSplash : public Form {
  Q_OBJECT
public:
  frmSplash();

  Image *Image1;
  Skin *skn; // carries the skin every window is drawn with; shows nothing
  Timer *Timer2;
  short intTemp = 0;

protected:
  void Form_Load() override;

private:
  void Timer2_Timer();
};
