#pragma once
#include <QString>

// Per-user store of string values addressed by application name, section and key
// (an INI file per application in the user's configuration folder).
namespace SettingsStore {
// The stored string, also when it is empty; def only when the key does not exist.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &def);
// Creates the key or replaces its value; false when the store could not be written.
bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value);
} // namespace SettingsStore
