#pragma once
// Sorting layers: named groups of transparent renderers (sprites, particles, meshes that
// ask for one), drawn back to front in the order listed; within a layer the renderer's
// sorting order decides, then the distance. "Default" is always a layer; content lists
// the others around it in build.json ("sortingLayers": ["Background", "Default", "Front"]).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // Back to front. "Default" is put first when the list lacks it.
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    static bool Exists(std::string_view name);
    // The layer's place relative to "Default" (0; earlier layers are negative). An unknown
    // name counts as "Default" and is reported once as a warning.
    static int ValueOf(std::string_view name);
    // Only "Default".
    static void Reset();
};

}  // namespace engine
