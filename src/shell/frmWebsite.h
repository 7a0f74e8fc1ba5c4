#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

// Opens the website in the desktop's default browser when loaded, and unloads itself ten seconds
// later; it is never shown.
class frmWebsite : public Form {
  Q_OBJECT
public:
  frmWebsite();

  Timer *Timer1;

  // The address opened for a website value: "http://" goes in front unless the value holds
  // "http://" or "https://" anywhere, in any letter case.
  static QString Link(const QString &website);

protected:
  void Form_Load() override;

private:
  void Timer1_Timer();
};
