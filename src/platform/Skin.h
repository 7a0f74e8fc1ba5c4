#pragma once
#include <QColor>
#include <QObject>
#include <QString>

#include "platform/Controls.h"

class QPaintDevice;
class QStyle;
class QWidget;

// The skin a window is drawn with: its colours, a widget style and a style sheet, all read from
// a skin file when the control is made. The control shows nothing itself.
class Skin : public QObject {
  Q_OBJECT
public:
  Skin(QObject *parent, const QString &skinFile);
  QString TypeName() const { return QStringLiteral("Skin"); }

  QColor BackColor() const { return back_; }
  QColor ForeColor() const { return fore_; }
  QColor PanelColor() const { return panel_; }
  QString StyleSheet() const { return styleSheet_; }
  QStyle *Style() const { return style_; }

  // Gives the window, and everything on it, the skin's look. Colours that code set on a control
  // stay the control's own.
  void ApplySkin(QWidget *window) const;

private:
  QColor back_, fore_, panel_;
  QString styleSheet_;
  QStyle *style_ = nullptr;
};

// A label drawn in the skin's style; windows keep arrays of them that grow at run time. Like a
// desktop label, it wraps its caption at word breaks within its box. It paints the ground it
// stands on behind its caption, so a plain label that it covers does not show.
class SkinLabel : public Label {
  Q_OBJECT
public:
  explicit SkinLabel(QWidget *container) : Label(container) { setWordWrap(true); }
  QString TypeName() const override { return QStringLiteral("SkinLabel"); }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  void renderGround(QPaintDevice *target) const;
  bool covers(const QWidget *w) const;
};
