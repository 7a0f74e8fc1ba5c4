/*
 * Folder returns the test override when one is set; otherwise it returns the product's folder
 * under the system's writable configuration location.
 */
#include "platform/UserConfig.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/VersionInfo.h"

namespace {
QString &overrideFolder() {
  static QString folder;
  return folder;
}
} // namespace

namespace UserConfig {

QString Folder() {
  if (!overrideFolder().isEmpty())
    return overrideFolder();
  QString location = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // When the system names no location, the fallback is .config in the home folder.
  if (location.isEmpty())
    location = QDir::homePath() + QStringLiteral("/.config");
  return location + QLatin1Char('/') + VersionInfo::ProductName();
}

void SetForTesting(const QString &folder) { overrideFolder() = folder; }

} // namespace UserConfig
