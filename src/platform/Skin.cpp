#include "platform/Skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
  palette.setColor(QPalette::Window, panel_);
  palette.setColor(QPalette::WindowText, fore_);
  palette.setColor(QPalette::Button, panel_);
  palette.setColor(QPalette::ButtonText, fore_);
  palette.setColor(QPalette::Base, back_);
  palette.setColor(QPalette::Text, fore_);
  window->setPalette(palette);
  window->setStyleSheet(styleSheet_);
}
