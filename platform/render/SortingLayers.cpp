/*
 * Keeps the ordered list of layer names and turns a name into a draw position relative to
 * "Default". The list sits in one static state beside the unknown names already warned about, and
 * a new list clears those, so a name that is still unknown is reported again. Reading the build
 * section resets the list before it looks for the section, so nothing from an earlier list
 * survives.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneFile.h"

namespace engine {
namespace {

struct SortingLayerState {
    std::vector<std::string> names{"Default"};
    std::vector<std::string> reportedUnknown;
};

SortingLayerState& State() {
    static SortingLayerState state;
    return state;
}

int IndexOf(std::string_view name) {
    const auto& names = State().names;
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace

void SortingLayers::SetLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    State().names = std::move(names);
    State().reportedUnknown.clear();
}

const std::vector<std::string>& SortingLayers::Names() { return State().names; }

bool SortingLayers::Exists(std::string_view name) { return IndexOf(name) >= 0; }

int SortingLayers::ValueOf(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        auto& reported = State().reportedUnknown;
        // An empty name falls back to "Default" without a warning.
        if (!name.empty() && std::find(reported.begin(), reported.end(), name) == reported.end()) {
            reported.emplace_back(name);
            Log::Warning("There is no sorting layer named '{0}'; it is drawn in the Default layer", name);
        }
        index = IndexOf("Default");
    }
    // With Background, Default, Front the indices are 0, 1, 2 and the results -1, 0, 1. SetLayers
    // keeps "Default" in the list, so the index subtracted here is a real one.
    return index - IndexOf("Default");
}

void SortingLayers::Reset() { SetLayers({"Default"}); }

// build.json's "sortingLayers": the names, back to front; without it only "Default".
ENGINE_REGISTER_BUILD_SECTION("sortingLayers", [](const JsonValue* section, FieldReader& reader) {
    SortingLayers::Reset();
    if (!section) return;
    std::vector<std::string> names;
    FieldCodec<std::vector<std::string>>::Read(*section, names, reader);
    SortingLayers::SetLayers(std::move(names));
});

}  // namespace engine
