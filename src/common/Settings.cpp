/*
 * Passes every read and write to the per-user settings store under the product name, so all
 * sections share one scope.
 */
#include "common/Settings.h"

#include "platform/SettingsStore.h"
#include "platform/VersionInfo.h"

namespace Settings {

QString Get(const QString &section, const QString &key, const QString &def) {
  return SettingsStore::GetSetting(VersionInfo::ProductName(), section, key, def);
}

bool Holds(const QString &section, const QString &key, const QString &value) {
  // Reads the stored value with no default taking part, unlike Get.
  return SettingsStore::StoredSetting(VersionInfo::ProductName(), section, key) == value;
}

bool Save(const QString &section, const QString &key, const QString &value,
          SettingsStore::Failure *why) {
  return SettingsStore::SaveSetting(VersionInfo::ProductName(), section, key, value, why);
}

bool SaveAll(const QString &section, const SettingsStore::Values &values) {
  return SettingsStore::SaveSettings(VersionInfo::ProductName(), section, values);
}

} // namespace Settings
