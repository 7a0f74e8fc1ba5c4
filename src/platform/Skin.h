#pragma once
#include "platform/Controls.h"

// A label drawn in the skin's style; windows keep arrays of them that grow at run time.
class SkinLabel : public Label {
  Q_OBJECT
public:
  explicit SkinLabel(QWidget *container) : Label(container) {}
  QString TypeName() const override { return QStringLiteral("SkinLabel"); }
};
