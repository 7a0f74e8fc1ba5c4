#pragma once
#include <QList>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/Skin.h"

// The About box: product, version, company and website under a picture.
class frmAbout : public Form {
  Q_OBJECT
public:
  frmAbout();

  PictureBox *Picture1;
  SkinLabel *Label1, *lblVersion, *lblCompany, *lblWebsite;
  Label *Label2, *Label3, *Label4;
  QList<SkinLabel *> SkinLabel1;

protected:
  void Form_Load() override;
};
