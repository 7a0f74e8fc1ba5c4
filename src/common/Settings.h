#pragma once
#include <QString>

// The program's settings: the per-user store under the product name.
namespace Settings {
QString Get(const QString &section, const QString &key, const QString &def);
bool Save(const QString &section, const QString &key, const QString &value);
} // namespace Settings
