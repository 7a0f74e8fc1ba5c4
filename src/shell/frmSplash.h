#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

// The window the program starts with: a picture while a short timer runs, then the main window.
class frmSplash : public Form {
  Q_OBJECT
public:
  frmSplash();

  Image *Image1;
  Timer *Timer2;
  short intTemp = 0;

protected:
  void Form_Load() override;

private:
  void Timer2_Timer();
};
