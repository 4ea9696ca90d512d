/*
 * Converts between Key values and their written names. Letters, digits and F1 to F9 are computed
 * from their distance to the first key of their run in the Key enum, so each run has to stay
 * consecutive there. The remaining names come from one table that both directions search, so a row
 * added to it works both ways.
 */
#include "platform/input/KeyNames.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// F10 to F12 need rows because the rule for computed F keys reads one digit. Keep the size equal
// to the rows: a spare slot would pair Key::None with an empty name, which an empty input would
// match.
constexpr std::array<std::pair<Key, std::string_view>, 14> NamedKeys{{
    {Key::Space, "Space"}, {Key::Enter, "Enter"}, {Key::Escape, "Escape"}, {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"}, {Key::Pause, "Pause"}, {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"}, {Key::Down, "Down"},
    {Key::F10, "F10"}, {Key::F11, "F11"}, {Key::F12, "F12"}, {Key::Shift, "Shift"},
}};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for a negative char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    }
    // "f5" gives F1 + 4, which is F5; "F0" falls through to the table and ends as nullopt.
    if (name.size() == 2 && (name[0] == 'F' || name[0] == 'f') && name[1] >= '1' && name[1] <= '9')
        return static_cast<Key>(static_cast<int>(Key::F1) + (name[1] - '1'));
    for (const auto& [key, keyName] : NamedKeys)
        if (SameLetters(name, keyName)) return key;
    return std::nullopt;
}

std::string KeyName(Key key) {
    const int code = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + (code - static_cast<int>(Key::A))));
    if (key >= Key::Digit0 && key <= Key::Digit9)
        return std::string(1, static_cast<char>('0' + (code - static_cast<int>(Key::Digit0))));
    if (key >= Key::F1 && key <= Key::F9) return "F" + std::to_string(code - static_cast<int>(Key::F1) + 1);
    for (const auto& [named, keyName] : NamedKeys)
        if (named == key) return std::string(keyName);
    // KeyFromName does not read this word back; it returns nullopt for it.
    return "None";
}

}  // namespace engine
