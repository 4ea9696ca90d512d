/*
 * Forwards each call to the engine's stored settings and keeps nothing itself; booleans are stored
 * as the ints 1 and 0.
 */
#include "ui/StorePrefManager.h"

#include "platform/storage/StoredSettings.h"

namespace Tavrin::Store {

using engine::StoredSettings;

void PrefManager::SetInt(std::string_view key, int val) { StoredSettings::SetInt(key, val); }
int PrefManager::GetInt(std::string_view key, int defVal) { return StoredSettings::GetInt(key, defVal); }
void PrefManager::SetString(std::string_view key, std::string_view val) { StoredSettings::SetString(key, val); }
std::string PrefManager::GetString(std::string_view key, std::string_view def) { return StoredSettings::GetString(key, def); }
// Deletes all stored settings, including those not written through this class.
void PrefManager::Clear() { StoredSettings::DeleteAll(); }
bool PrefManager::HasKey(std::string_view key) { return StoredSettings::HasKey(key); }
// Only 1 reads as true: a stored 2 gives false, even when the default is true.
bool PrefManager::GetBool(std::string_view key, bool def) { return StoredSettings::GetInt(key, def ? 1 : 0) == 1; }
void PrefManager::SetBool(std::string_view key, bool val) { StoredSettings::SetInt(key, val ? 1 : 0); }
void PrefManager::RemoveKey(std::string_view key) { StoredSettings::DeleteKey(key); }

}  // namespace Tavrin::Store
