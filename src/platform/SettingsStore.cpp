#include "platform/SettingsStore.h"

#include <QFile>
#include <QSettings>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/UserConfig.h"

namespace {
QString iniPath(const QString &appName) {
  return UserConfig::Folder() + QLatin1Char('/') + appName + QStringLiteral(".ini");
}
enum class Store { Absent, Usable, ReadOnly, Unusable };

// The store is a regular file or nothing. Anything else (a pipe, a device, a folder) would block
// or swallow a read, and a write would replace it; a file the user may not write keeps its
// content and its mode, even for root, whom a rename would let replace it.
Store storeState(const QString &path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return errno == ENOENT ? Store::Absent : Store::Unusable;
  if (!S_ISREG(st.st_mode))
    return Store::Unusable;
  if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) ||
      ::access(QFile::encodeName(path).constData(), W_OK) != 0)
    return Store::ReadOnly;
  return Store::Usable;
}
} // namespace

namespace SettingsStore {

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &def) {
  if (storeState(iniPath(appName)) == Store::Unusable)
    return def;
  QSettings settings(iniPath(appName), QSettings::IniFormat);
  settings.beginGroup(section);
  if (!settings.contains(key))
    return def;
  return settings.value(key).toString();
}

bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value) {
  return SaveSettings(appName, section, {{key, value}});
}

bool SaveSettings(const QString &appName, const QString &section, const Values &values) {
  const Store state = storeState(iniPath(appName));
  if (state == Store::Unusable || state == Store::ReadOnly)
    return false;
  // One sync: the file is rewritten once, through a temporary file and a rename.
  QSettings settings(iniPath(appName), QSettings::IniFormat);
  settings.beginGroup(section);
  for (const auto &[key, value] : values)
    settings.setValue(key, value);
  settings.endGroup();
  settings.sync();
  return settings.status() == QSettings::NoError;
}

} // namespace SettingsStore
