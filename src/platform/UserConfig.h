#pragma once
#include <QString>

// The user's configuration folder: the settings file and the protection key live here.
namespace UserConfig {
QString Folder();
// Tests point it at a temporary folder (empty restores the default).
void SetForTesting(const QString &folder);
} // namespace UserConfig
