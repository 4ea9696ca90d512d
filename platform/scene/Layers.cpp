/*
 * Keeps one process-wide table of layer names, filled with the built-in names on first use, which
 * lookups read and SetName and Reset change.
 */
#include "platform/scene/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::Count> Defaults() {
    std::array<std::string, Layers::Count> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = Defaults();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so with the default names an empty name would otherwise
    // match layer 3.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (Names()[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (layer < 0 || layer >= Count) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < Count) Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void Layers::Reset() { Names() = Defaults(); }

}  // namespace engine
