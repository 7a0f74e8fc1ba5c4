#include "shell/modIcon.h"

#include <QDir>
#include <QIcon>
#include <QWidget>

#include "shell/ProgramResources.h"

namespace modIcon {
namespace {
// An icon set is a folder of square pictures, one per size; the window system picks the size.
QIcon LoadIconSet(const QString &name) {
  ProgramResources::Register();
  QIcon icon;
  const QDir set(QStringLiteral(":/icons/") + name);
  for (const QString &file : set.entryList(QDir::Files))
    icon.addFile(set.filePath(file));
  return icon;
}

QWidget *TopOwner(QWidget *window) {
  QWidget *top = window->window();
  while (QWidget *owner = top->parentWidget())
    top = owner->window();
  return top;
}
} // namespace

void SetWindowIcon(QWidget *window, const QString &iconName, bool setAsAppIcon) {
  if (!window)
    return;
  const QIcon icon = LoadIconSet(iconName);
  if (setAsAppIcon)
    TopOwner(window)->setWindowIcon(icon);
  window->setWindowIcon(icon);
}
} // namespace modIcon
