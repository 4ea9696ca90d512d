#pragma once

#include <string_view>

enum class SkinType { Player = 0, Environment = 1 };

// "Player" or "Environment": the suffix of the stored selection key of that type.
constexpr std::string_view SkinTypeName(SkinType type) {
    switch (type) {
        case SkinType::Player: return "Player";
        case SkinType::Environment: return "Environment";
    }
    return "";
}
