#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Per-user store of string values addressed by application name, section and key
// (an INI file per application in the user's configuration folder).
namespace SettingsStore {
// Keys of one section with their values.
using Values = QList<QPair<QString, QString>>;

// The stored string, also when it is empty; def only when the key does not exist.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &def);
// Creates the key or replaces its value; false when the store could not be written.
bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value);
// Writes all the values in one rewrite of the store: either every one of them reaches it or
// none does. False when the store could not be written, or when another writer held it locked
// for longer than a few seconds.
bool SaveSettings(const QString &appName, const QString &section, const Values &values);

// Seam for tests: how long a save waits for the lock, in milliseconds (-1 restores the default).
void SetLockWaitForTesting(int msecs);
} // namespace SettingsStore
