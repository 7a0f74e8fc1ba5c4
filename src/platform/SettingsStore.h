#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Per-user store of string values addressed by application name, section and key
// (an INI file per application in the user's configuration folder).
namespace SettingsStore {
// Keys of one section with their values.
using Values = QList<QPair<QString, QString>>;

// Why a save failed: the file or its folder had no room to grow (a full disk, a quota, a size
// limit), might not be written, was held by another writer past the wait, or something else.
enum class Failure { None, NoRoom, NotPermitted, Locked, Other };

// The stored string, also when it is empty; nothing when the key does not exist.
std::optional<QString> StoredSetting(const QString &appName, const QString &section,
                                     const QString &key);
// The stored string, also when it is empty; def only when the key does not exist.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &def);
// Creates the key or replaces its value; false when the store could not be written, with the
// reason in why where one is given.
bool SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value, Failure *why = nullptr);
// Writes all the values in one rewrite of the store: either every one of them reaches it or
// none does. False when the store could not be written, or when another writer held it locked
// for longer than a few seconds.
bool SaveSettings(const QString &appName, const QString &section, const Values &values,
                  Failure *why = nullptr);

// Seams for tests: how long a save waits for the lock, in milliseconds (-1 restores the default),
// and how many saves have waited for it in vain so far.
void SetLockWaitForTesting(int msecs);
int LockWaitsForTesting();
} // namespace SettingsStore
