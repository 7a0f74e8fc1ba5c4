#include "platform/Skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {
QColor ReadColor(const QSettings &skin, const QString &key, const QColor &fallback) {
  const QStringList rgb = skin.value(key).toStringList();
  if (rgb.size() != 3)
    return fallback;
  return QColor(rgb[0].trimmed().toInt(), rgb[1].trimmed().toInt(), rgb[2].trimmed().toInt());
}
} // namespace

Skin::Skin(QObject *parent, const QString &skinFile) : QObject(parent) {
  QSettings skin(skinFile, QSettings::IniFormat);
  skin.beginGroup(QStringLiteral("Skin"));
  back_ = ReadColor(skin, QStringLiteral("BackColor"), Qt::white);
  fore_ = ReadColor(skin, QStringLiteral("ForeColor"), Qt::black);
  panel_ = ReadColor(skin, QStringLiteral("PanelColor"), QColor(235, 235, 235));
  // Windows skinned with this skin may outlive the control: the style stays with the program.
  style_ = QStyleFactory::create(skin.value(QStringLiteral("Style")).toString());
  if (style_)
    style_->setParent(qApp);
  const QString sheet = skin.value(QStringLiteral("StyleSheet")).toString();
  if (!sheet.isEmpty()) {
    QFile file(QFileInfo(skinFile).dir().filePath(sheet));
    if (file.open(QIODevice::ReadOnly))
      styleSheet_ = QString::fromUtf8(file.readAll());
  }
}

void Skin::ApplySkin(QWidget *window) const {
  if (!window)
    return;
  // A style set on a widget does not pass to its children: each widget takes it.
  if (style_) {
    window->setStyle(style_);
    for (QWidget *child : window->findChildren<QWidget *>())
      child->setStyle(style_);
  }
  QPalette palette = window->palette();
  SetEnabledColor(palette, QPalette::Window, panel_);
  SetEnabledColor(palette, QPalette::WindowText, fore_);
  SetEnabledColor(palette, QPalette::Button, panel_);
  SetEnabledColor(palette, QPalette::ButtonText, fore_);
  SetEnabledColor(palette, QPalette::Base, back_);
  SetEnabledColor(palette, QPalette::Text, fore_);
  window->setPalette(palette);
  window->setStyleSheet(styleSheet_);
}

void SkinLabel::paintEvent(QPaintEvent *event) {
  // A back colour of the label's own is filled by Qt already. The ground is made apart: rendered
  // straight onto the label's painter, it does not reach the screen.
  if (!autoFillBackground()) {
    QPixmap ground(size() * devicePixelRatio());
    ground.setDevicePixelRatio(devicePixelRatio());
    renderGround(&ground);
    QPainter(this).drawPixmap(0, 0, ground);
  }
  Label::paintEvent(event);
}

// What lies beneath the label, leaving out the plain label it covers: from the nearest container
// that fills its background (the window at the latest) down to the label's own, each container
// drawn by itself, a frame's tint included, then its controls stacked below the next.
void SkinLabel::renderGround(QPaintDevice *target) const {
  QList<QWidget *> grounds;
  for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
    grounds.prepend(w);
    if (w->isWindow() || w->autoFillBackground())
      break;
  }
  QWidget::RenderFlags flags = QWidget::DrawWindowBackground;
  for (int i = 0; i < grounds.size(); ++i) {
    QWidget *ground = grounds[i];
    const QRect here(mapTo(ground, QPoint()), size());
    // A bare container (a window's client area) draws nothing of its own; rendering it would only
    // raise its paint event, and with it the window's paint handler, once more.
    if (flags || ground->metaObject() != &QWidget::staticMetaObject)
      ground->render(target, QPoint(), QRegion(here), flags);
    flags = {};
    const QObject *next = i + 1 < grounds.size() ? grounds[i + 1] : this;
    for (QObject *child : ground->children()) { // bottom first
      if (child == next)
        break;
      auto *w = qobject_cast<QWidget *>(child);
      if (!w || w->isWindow() || !w->isVisible() || !w->geometry().intersects(here) || covers(w))
        continue;
      w->render(target, QPoint(), QRegion(here.translated(-w->pos())), QWidget::DrawChildren);
    }
  }
}

bool SkinLabel::covers(const QWidget *w) const {
  const auto *label = dynamic_cast<const Label *>(w);
  return label && label->TypeName() == QLatin1String("Label") &&
         w->parentWidget() == parentWidget() && w->geometry() == geometry();
}
