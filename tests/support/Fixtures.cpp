#include "Fixtures.h"

#include <QFile>
#include <QTest>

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

namespace {
QPoint entryCentre(ListBox &list, int row) { return list.visualItemRect(list.item(row)).center(); }
} // namespace

void ClickEntry(ListBox &list, int row) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, row));
}

void DoubleClickEntry(ListBox &list, int row) {
  const QPoint at = entryCentre(list, row);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}
