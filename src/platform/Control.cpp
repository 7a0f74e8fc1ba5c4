/*
 * Gives every control its shared properties by acting on the widget it wraps. Geometry is kept in
 * twips, so values set are read back exactly, and each change goes through ApplyGeometry, which a
 * control may override, to round to pixels. Colours go into the palette role that fits the
 * widget's kind, for the active and inactive groups only.
 */
#include "platform/Control.h"

#include <QPalette>
#include <QWidget>
#include <cmath>

// Rounds to the nearest pixel, halves away from zero: 22.5 twips is 1.5 pixels, shown as 2.
int TwipsToPixels(float twips) { return int(std::lround(twips / TwipsPerPixel)); }

void SetEnabledColor(QPalette &palette, QPalette::ColorRole role, const QColor &colour) {
  palette.setColor(QPalette::Active, role, colour);
  palette.setColor(QPalette::Inactive, role, colour);
}

QWidget *Control::Container() const { return self_->parentWidget(); }

void Control::SetLeft(float v) { Move(v, top_, width_, height_); }
void Control::SetTop(float v) { Move(left_, v, width_, height_); }
void Control::SetWidth(float v) { Move(left_, top_, v, height_); }
void Control::SetHeight(float v) { Move(left_, top_, width_, v); }

// All four values are stored before one ApplyGeometry, so SetLeft and the like move the widget
// once.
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
  // A widget without a parent has nothing to be visible to, so its own visibility stands.
  return parent ? self_->isVisibleTo(parent) : self_->isVisible();
}
void Control::SetVisible(bool v) { self_->setVisible(v); }
bool Control::Enabled() const { return self_->isEnabled(); }
void Control::SetEnabled(bool v) { self_->setEnabled(v); }
QString Control::ToolTipText() const { return self_->toolTip(); }
void Control::SetToolTipText(const QString &text) { self_->setToolTip(text); }
QFont Control::Font() const { return self_->font(); }
void Control::SetFont(const QFont &font) { self_->setFont(font); }

// Which palette colours a control shows as its back and its text: input boxes and lists their
// base, buttons their button colour, everything else the window colour.
namespace {
enum class Kind { Input, Button, Plain };
Kind KindOf(const QWidget *w) {
  // QAbstractScrollArea takes in lists and multi-line text boxes, so both count as input.
  if (w->inherits("QLineEdit") || w->inherits("QAbstractScrollArea") || w->inherits("QComboBox"))
    return Kind::Input;
  if (w->inherits("QAbstractButton"))
    return Kind::Button;
  return Kind::Plain;
}
QPalette::ColorRole BackRole(Kind kind) {
  return kind == Kind::Input    ? QPalette::Base
         : kind == Kind::Button ? QPalette::Button
                                : QPalette::Window;
}
QPalette::ColorRole ForeRole(Kind kind) {
  return kind == Kind::Input    ? QPalette::Text
         : kind == Kind::Button ? QPalette::ButtonText
                                : QPalette::WindowText;
}
} // namespace

// The colours are the control's own, whether it is enabled or not.
QColor Control::BackColor() const {
  // Read from the Active group, which SetBackColor writes, so a disabled control still reports the
  // colour it was given.
  return self_->palette().color(QPalette::Active, BackRole(KindOf(self_)));
}

void Control::SetBackColor(const QColor &colour) {
  const Kind kind = KindOf(self_);
  QPalette palette = self_->palette();
  SetEnabledColor(palette, BackRole(kind), colour);
  self_->setPalette(palette);
  // A plain widget does not paint its own background, so the Window colour shows only once it
  // fills it.
  if (kind == Kind::Plain)
    self_->setAutoFillBackground(true);
}

QColor Control::ForeColor() const {
  return self_->palette().color(QPalette::Active, ForeRole(KindOf(self_)));
}

void Control::SetForeColor(const QColor &colour) {
  QPalette palette = self_->palette();
  SetEnabledColor(palette, ForeRole(KindOf(self_)), colour);
  self_->setPalette(palette);
}
