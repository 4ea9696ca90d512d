/*
 * Passes typed reads and writes straight to the engine's stored settings and holds no state of its
 * own. Where a type is kept as another one, its setter and getter share the encoding, and the
 * default passes through that encoding too. Text read back for a 64-bit integer goes through a
 * strict parser that yields 0 instead of throwing.
 */
#include "base/PrefManager.h"

#include <cctype>
#include <charconv>

#include "platform/storage/StoredSettings.h"

namespace MyGame {
namespace {

using engine::StoredSettings;

// A decimal integer with optional surrounding white space and an optional sign, as the
// text of SetLong (and hand-edited stores) may hold it. Anything else, and numbers past
// the 64-bit range, read as 0.
std::int64_t ParseLongOrZero(std::string_view text) {
    // std::isspace is undefined for negative values, which bytes above 127 become where char is
    // signed, hence the cast.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but no plus, so the plus is dropped here; without the next check
    // "+-5" would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return 0;
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end: "12a" yields 12 but stops at the "a", so it reads as 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

}  // namespace

void PrefManager::SetInt(std::string_view key, int val) { StoredSettings::SetInt(key, val); }
int PrefManager::GetInt(std::string_view key, int defVal) { return StoredSettings::GetInt(key, defVal); }
void PrefManager::SetFloat(std::string_view key, float val) { StoredSettings::SetFloat(key, val); }
float PrefManager::GetFloat(std::string_view key, float defVal) { return StoredSettings::GetFloat(key, defVal); }
void PrefManager::SetString(std::string_view key, std::string_view val) { StoredSettings::SetString(key, val); }
std::string PrefManager::GetString(std::string_view key, std::string_view def) {
    return StoredSettings::GetString(key, def);
}

void PrefManager::SetLong(std::string_view key, std::int64_t val) { StoredSettings::SetString(key, std::to_string(val)); }
std::int64_t PrefManager::GetLong(std::string_view key, std::int64_t val) {
    // An absent key returns the default's own text, which parses back to exactly `val`.
    return ParseLongOrZero(StoredSettings::GetString(key, std::to_string(val)));
}

void PrefManager::SetBool(std::string_view key, bool val) { StoredSettings::SetInt(key, val ? 1 : 0); }
bool PrefManager::GetBool(std::string_view key, bool def) { return StoredSettings::GetInt(key, def ? 1 : 0) == 1; }

bool PrefManager::HasKey(std::string_view key) { return StoredSettings::HasKey(key); }
void PrefManager::Clear() { StoredSettings::DeleteAll(); }

}  // namespace MyGame
