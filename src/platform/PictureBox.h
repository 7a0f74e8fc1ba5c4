#pragma once
#include "platform/Controls.h"

// A box that shows a picture; the skin gives it the panel colour.
class PictureBox : public Image {
  Q_OBJECT
public:
  explicit PictureBox(QWidget *container) : Image(container) {}
  QString TypeName() const override { return QStringLiteral("PictureBox"); }
};
