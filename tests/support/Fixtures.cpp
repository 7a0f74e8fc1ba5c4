#include "Fixtures.h"

#include <QFile>

#include "platform/Controls.h"

QByteArray Page(const QByteArray &title, const QByteArray &body) {
  return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + body +
         "</body></html>";
}

QStringList ComboItems(const ComboBox &box) {
  QStringList items;
  for (int i = 0; i < box.ListCount(); ++i)
    items << box.List(i);
  return items;
}

QString UnmakeableFolder(const QTemporaryDir &dir) {
  QFile blocker(dir.filePath("file"));
  blocker.open(QIODevice::WriteOnly);
  blocker.close();
  return dir.filePath("file/folder");
}
