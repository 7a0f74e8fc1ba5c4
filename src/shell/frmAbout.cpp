/*
 * Builds the About box's fixed layout in the constructor and fills its captions from the
 * compiled-in version information when the form loads; with skinning on, the labels are mirrored
 * and the form is skinned.
 */
#include "shell/frmAbout.h"

#include <QPixmap>

#include "platform/VersionInfo.h"
#include "shell/ProgramResources.h"
#include "shell/modLivrey.h"
#include "shell/modSkin.h"

frmAbout::frmAbout()
    : Form(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint) {
  setFont(QFont(QStringLiteral("Verdana"), 8));
  SetClientSize(7455, 2925);
  setFixedSize(size());
  QWidget *w = Client();
  Picture1 = Add<PictureBox>(w, 0, 0, 7515, 1035);
  // The resources must be registered before the picture is read from them, or the linker may have
  // dropped them.
  ProgramResources::Register();
  Picture1->SetPicture(QPixmap(QStringLiteral(":/about.jpg")));
  Label1 = Add<SkinLabel>(w, 120, 1200, 7095, 435);
  Label1->SetFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
  Label2 = Add<Label>(w, 180, 1680, 2295, 315);
  Label2->SetCaption(QStringLiteral("Version:"));
  lblVersion = Add<SkinLabel>(w, 2580, 1680, 4635, 315);
  Label3 = Add<Label>(w, 180, 2100, 2295, 315);
  Label3->SetCaption(QStringLiteral("Owned By:"));
  lblCompany = Add<SkinLabel>(w, 2580, 2100, 4635, 315);
  Label4 = Add<Label>(w, 180, 2520, 2295, 315);
  Label4->SetCaption(QStringLiteral("Website:"));
  lblWebsite = Add<SkinLabel>(w, 2580, 2520, 4635, 315);
  // A zero-sized label goes into the SkinLabel1 list, which MirrorLabels receives when the form is
  // skinned.
  SkinLabel1 << Add<SkinLabel>(w, 0, 0, 0, 0);
  CenterOnScreen();
}

void frmAbout::Form_Load() {
  SetCaption("About " + modLivrey::strProduct);
  Label1->SetCaption(VersionInfo::ProductName());
  lblCompany->SetCaption(VersionInfo::CompanyName());
  // The version reads as major.minor: for example, 3 and 1 give "3.1".
  lblVersion->SetCaption(QString::number(VersionInfo::Major()) + "." +
                         QString::number(VersionInfo::Minor()));
  lblWebsite->SetCaption(VersionInfo::Comments());
  if (modLivrey::blnSkinned) {
    modSkin::MirrorLabels(*this, SkinLabel1);
    modSkin::SkinForm(*this);
  }
}
