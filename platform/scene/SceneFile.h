#pragma once
// Scene files: the object trees of content/scenes/<Name>.json, and the build list of
// content/build.json.
//
// build.json:
//   { "scenes": ["Loader", "Main", "Tutorial"],      // build order = build indices
//     "layers": { "Coin": 10, "Obstacles": 12 },     // names of object layers
//     "sortingLayers": ["Background", "Default"] }   // optional: sorting layers, back to front
//
// A scene file:
//   { "objects": [ <object>, ... ] }
// An object:
//   { "id": 1, "name": "Level", "tag": "Player", "layer": 10 or "Coin", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "LevelCreator", "id": 2, "enabled": true, <fields> }, ... ],
//     "children": [ <object>, ... ] }
// or an instance of a template file (content/<path>.json holding one object):
//   { "include": "templates/Coin", "id": 7, <any of name, tag, layer, active, position,
//     rotation, scale to override the template's root> }
// Positions, rotations and scales are local (relative to the parent). Every key is
// optional but "type" of a component. Ids are unique within a file; {"ref": id} fields
// point at objects or components of the same file (an include's id is its root object).
// A component of a transform type ("RectTransform") becomes the object's transform.
//
// Errors (JSON that does not parse, an unknown component type or field, a value of the
// wrong type, a reference to a missing id) throw ContentError naming the file and the
// JSON path; nothing of a scene that failed is kept.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace engine {

class SceneObject;

// The scenes of a content folder: build.json and scenes/<Name>.json.
class FileSceneSource final : public SceneSource {
public:
    // Reads build.json (and applies its layer names); throws ContentError when it is bad.
    explicit FileSceneSource(std::filesystem::path contentFolder);

    int BuildIndexOf(const std::string& name) const override;
    std::string NameAt(int buildIndex) const override;
    int SceneCountInBuild() const override { return static_cast<int>(_scenes.size()); }
    std::vector<SceneObject*> Build(Scene& scene) override;

private:
    std::filesystem::path _contentFolder;
    std::vector<std::string> _scenes;
};

// Builds the objects of a scene file into `scene` (hooks deferred, as scene loading does)
// and returns the new root objects.
std::vector<SceneObject*> BuildSceneFile(const std::filesystem::path& file, Scene& scene,
                                         const std::filesystem::path& contentFolder);

}  // namespace engine
