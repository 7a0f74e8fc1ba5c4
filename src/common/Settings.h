#pragma once
#include <QString>

#include "platform/SettingsStore.h"

// The program's settings: the per-user store under the product name.
namespace Settings {
QString Get(const QString &section, const QString &key, const QString &def);
// Whether the store holds value under the key already.
bool Holds(const QString &section, const QString &key, const QString &value);
// False when the value could not be stored, with the reason in why where one is given.
bool Save(const QString &section, const QString &key, const QString &value,
          SettingsStore::Failure *why = nullptr);
// All the values in one write: every one of them is stored or none is.
bool SaveAll(const QString &section, const SettingsStore::Values &values);
} // namespace Settings
