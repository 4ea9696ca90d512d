#pragma once
// Names of the 32 object layers. Content names some of them (build.json: "layers");
// physics and game code look layers up by name.

#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Count = 32;
    // The layer number with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none.
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    // Back to the built-in names only (0 "Default", 5 "UI", ...).
    static void Reset();
};

}  // namespace engine
