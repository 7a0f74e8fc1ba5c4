#pragma once
#include <QString>

#include "platform/SettingsStore.h"

// The program's settings: the per-user store under the product name.
namespace Settings {
QString Get(const QString &section, const QString &key, const QString &def);
bool Save(const QString &section, const QString &key, const QString &value);
// All the values in one write: every one of them is stored or none is.
bool SaveAll(const QString &section, const SettingsStore::Values &values);
} // namespace Settings
