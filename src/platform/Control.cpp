#include "platform/Control.h"

#include <QWidget>
#include <cmath>

int TwipsToPixels(float twips) { return int(std::lround(twips / TwipsPerPixel)); }

QWidget *Control::Container() const { return self_->parentWidget(); }

void Control::SetLeft(float v) { Move(v, top_, width_, height_); }
void Control::SetTop(float v) { Move(left_, v, width_, height_); }
void Control::SetWidth(float v) { Move(left_, top_, v, height_); }
void Control::SetHeight(float v) { Move(left_, top_, width_, v); }

void Control::Move(float left, float top, float width, float height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyGeometry();
}

void Control::ApplyGeometry() {
  const QRect r(TwipsToPixels(left_), TwipsToPixels(top_), TwipsToPixels(width_),
                TwipsToPixels(height_));
  if (self_->geometry() != r)
    self_->setGeometry(r);
}

// A control is visible when it shows once its window does; hiding the window hides none.
bool Control::Visible() const {
  QWidget *parent = self_->parentWidget();
  return parent ? self_->isVisibleTo(parent) : self_->isVisible();
}
void Control::SetVisible(bool v) { self_->setVisible(v); }
bool Control::Enabled() const { return self_->isEnabled(); }
void Control::SetEnabled(bool v) { self_->setEnabled(v); }
QString Control::ToolTipText() const { return self_->toolTip(); }
void Control::SetToolTipText(const QString &text) { self_->setToolTip(text); }
QFont Control::Font() const { return self_->font(); }
void Control::SetFont(const QFont &font) { self_->setFont(font); }
