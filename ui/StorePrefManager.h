#pragma once
// Tavrin::Store::PrefManager: the store utilities' thin wrapper over the stored settings.

#include <string>
#include <string_view>

namespace Tavrin::Store {

class PrefManager {
public:
    static void SetInt(std::string_view key, int val);
    static int GetInt(std::string_view key, int defVal);
    static void SetString(std::string_view key, std::string_view val);
    static std::string GetString(std::string_view key, std::string_view def);
    static void Clear();
    static bool HasKey(std::string_view key);
    // The int under `key` (default 1 when `def` is true, else 0) equals 1.
    static bool GetBool(std::string_view key, bool def);
    static void SetBool(std::string_view key, bool val);
    static void RemoveKey(std::string_view key);
};

}  // namespace Tavrin::Store
