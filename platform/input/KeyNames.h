#pragma once
// Names of keys as people write them in scripts and settings: "A" to "Z", "0" to "9",
// "Space", "Enter", "Escape", "Backspace", "Tab", "Pause", "Left", "Right", "Up", "Down", "F1" to
// "F12". Letters and names are matched without regard to case.

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/Keys.h"

namespace engine {

std::optional<Key> KeyFromName(std::string_view name);
std::string KeyName(Key key);

}  // namespace engine
