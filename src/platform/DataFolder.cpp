/*
 * Gives the data folder: a test override while one is set, else the program file's folder; File
 * joins it and a name with a backslash.
 */
#include "platform/DataFolder.h"

#include <QCoreApplication>

namespace {
QString &overrideFolder() {
  static QString folder;
  return folder;
}
} // namespace

namespace DataFolder {

QString Path() {
  if (!overrideFolder().isEmpty())
    return overrideFolder();
  return QCoreApplication::applicationDirPath();
}

QString File(const QString &name) { return Path() + QLatin1Char('\\') + name; }

void SetForTesting(const QString &folder) { overrideFolder() = folder; }

} // namespace DataFolder
