#pragma once
// Every window and control of the program is made of this; the rules need none of it.
#ifdef POSTWRIGHT_RULES_LAYER
#error "a rule needs no window: take what the window shows as an argument"
#endif
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

// Gives a role its colour for an enabled widget, active or not; a disabled one keeps the style's
// colour, so that it shows greyed as a desktop control does.
void SetEnabledColor(QPalette &palette, QPalette::ColorRole role, const QColor &colour);

// Window and control geometry is kept in twips, 15 to the pixel, as single-precision values:
// what code sets is what it reads back, and the widget takes the nearest pixel.
constexpr float TwipsPerPixel = 15.0f;
int TwipsToPixels(float twips);

// The properties every control of a window shares.
class Control {
public:
  explicit Control(QWidget *self) : self_(self) {}
  virtual ~Control() = default;
  Control(const Control &) = delete;
  Control &operator=(const Control &) = delete;

  // The control's kind as the program's design names it ("Label", "TextBox", ...).
  virtual QString TypeName() const = 0;
  QWidget *Widget() const { return self_; }
  QWidget *Container() const;

  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetLeft(float v);
  void SetTop(float v);
  void SetWidth(float v);
  void SetHeight(float v);
  void Move(float left, float top, float width, float height);

  bool Visible() const;
  void SetVisible(bool v);
  bool Enabled() const;
  void SetEnabled(bool v);
  QString ToolTipText() const;
  void SetToolTipText(const QString &text);
  QFont Font() const;
  void SetFont(const QFont &font);
  QColor BackColor() const;
  void SetBackColor(const QColor &colour);
  QColor ForeColor() const;
  void SetForeColor(const QColor &colour);

protected:
  virtual void ApplyGeometry();

private:
  QWidget *self_;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};
