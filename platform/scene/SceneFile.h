#pragma once
// Scene files: the object trees of content/scenes/<Name>.json, and the build list of
// content/build.json.
//
// build.json:
//   { "scenes": ["Loader", "Main", "Tutorial"],      // build order = build indices
//     "layers": { "Coin": 10, "Obstacles": 12 },     // names of object layers
//     "sortingLayers": ["Background", "Default"] }   // optional: sorting layers, back to front
// "scenes" and "layers" are the scenes' own; any other section belongs to the engine area
// that registered it (ENGINE_REGISTER_BUILD_SECTION: the renderer reads "sortingLayers").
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
#include "platform/scene/TypeRegistry.h"

namespace engine {

class FieldReader;
class JsonValue;

// Reads a section of build.json that an engine area owns, each time a build list is read:
// `section` is the section's value, or null when build.json has none (back to the area's
// defaults). Its errors go through `reader`, which names the file and the section.
using BuildSectionReader = void (*)(const JsonValue* section, FieldReader& reader);
// Registers the reader of the section `name`, before any build list is read (at static
// initialisation: ENGINE_REGISTER_BUILD_SECTION). Returns true, for the macro.
bool RegisterBuildSection(std::string name, BuildSectionReader read);

#define ENGINE_REGISTER_BUILD_SECTION(Name, Read)                                                       \
    [[maybe_unused]] static const bool ENGINE_REGISTRATION_CONCAT(registered_build_section_, __LINE__) = \
        ::engine::RegisterBuildSection(Name, Read)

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
