#pragma once
// The game's own wrapper over the stored settings: every call goes straight to the
// store. 64-bit integers are kept as decimal text, booleans as the int 1 or 0.

#include <cstdint>
#include <string>
#include <string_view>

namespace MyGame {

class PrefManager {
public:
    static void SetInt(std::string_view key, int val);
    static int GetInt(std::string_view key, int defVal);
    static void SetFloat(std::string_view key, float val);
    static float GetFloat(std::string_view key, float defVal);
    static void SetString(std::string_view key, std::string_view val);
    static std::string GetString(std::string_view key, std::string_view def);

    static void SetLong(std::string_view key, std::int64_t val);
    // The stored text parsed as a 64-bit integer; `val` when the key is absent, and 0
    // when the stored text is not a number.
    static std::int64_t GetLong(std::string_view key, std::int64_t val);

    static void SetBool(std::string_view key, bool val);
    // True exactly when the stored int is 1 (any other number reads as false).
    static bool GetBool(std::string_view key, bool def);

    static bool HasKey(std::string_view key);
    // Deletes every key of the stored settings.
    static void Clear();
};

}  // namespace MyGame
