/*
 * Shows the splash picture, then loads and shows the main window and hides itself once its timer
 * has counted to 150. When branding turns skinning on, the skin built here becomes the shared skin
 * that other windows are drawn with, and the skin companion is handed that skin and started.
 */
#include "shell/frmSplash.h"

#include <QPixmap>

#include "main/Form1.h"
#include "shell/ProgramResources.h"
#include "shell/modLivrey.h"
#include "shell/modSkin.h"

frmSplash::frmSplash() : Form(Qt::SplashScreen | Qt::FramelessWindowHint) {
  ProgramResources::Register();
  SetClientSize(7170, 4770);
  Image1 = Add<Image>(Client(), 0, 0, 7170, 4770);
  Image1->SetPicture(QPixmap(QStringLiteral(":/splash.jpg")));
  skn = new Skin(this, QStringLiteral(":/skin.ini"));
  Timer2 = new Timer(this);
  Timer2->SetInterval(2);
  Timer2->SetEnabled(false);
  connect(Timer2, &Timer::Tick, this, &frmSplash::Timer2_Timer);
  CenterOnScreen();
}

void frmSplash::Form_Load() {
  modLivrey::InitBranding();
  if (modLivrey::blnSkinned) {
    modSkin::objSkin = skn;
    modSkin::SkinForm(*this);
    modSkin::CompanionTakeSkin(skn);
    modSkin::CompanionStart();
  }
  Timer2->SetEnabled(true);
}

void frmSplash::Timer2_Timer() {
  // Each tick adds 2, so the handover comes on the 75th tick; the equality test depends on the
  // count landing exactly on 150.
  intTemp += 2;
  if (intTemp == 150) {
    Timer2->SetEnabled(false);
    Forms::Load<Form1>();
    Forms::Show<Form1>();
    Hide();
  }
}
