#include "platform/SettingsStore.h"

#include <QSettings>

#include "platform/UserConfig.h"

namespace {
QString iniPath(const QString &appName) {
  return UserConfig::Folder() + QLatin1Char('/') + appName + QStringLiteral(".ini");
}
} // namespace

namespace SettingsStore {

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &def) {
  QSettings settings(iniPath(appName), QSettings::IniFormat);
  settings.beginGroup(section);
  if (!settings.contains(key))
    return def;
  return settings.value(key).toString();
}

bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value) {
  QSettings settings(iniPath(appName), QSettings::IniFormat);
  settings.beginGroup(section);
  settings.setValue(key, value);
  settings.endGroup();
  settings.sync();
  return settings.status() == QSettings::NoError;
}

} // namespace SettingsStore
