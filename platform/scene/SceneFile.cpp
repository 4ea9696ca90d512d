/*
 * Turns a content folder's JSON into live objects: the build list when a FileSceneSource is
 * constructed, then one scene file per Build. BuildSceneFile parses the scene and hands its root
 * entries to one Builder, which creates each object, its components and its children by recursion
 * and opens templates on the way. Components are created at once, but their fields wait in the
 * FileReader of the file they came from, because a field may refer to an id further down. That
 * queue is read when the file's objects exist. Errors surface as ContentError, and BuildSceneFile
 * then removes what the failed file had added.
 */
#include "platform/scene/SceneFile.h"

#include <map>
#include <set>

#include "platform/core/ConfinedPath.h"
#include "platform/core/Errors.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ConstructionScope.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/JsonValue.h"

namespace engine {
namespace {

// Templates may include templates, to this depth; and one scene file, with everything it
// includes, builds at most this many objects. Past either, the file is refused: a chain
// or a fan of includes would otherwise build until the stack or the memory runs out.
constexpr std::size_t MaxIncludeDepth = 16;
// The count is raised before the test, so object 50000 is still built and the next one fails. An
// include entry is not counted itself; the template's root is, when BuildObject runs for it.
constexpr std::size_t MaxObjectsPerScene = 50000;

// One file being built (a scene, or a template it includes): its ids and the component
// fields that wait until every object of the file exists.
class FileReader final : public FieldReader {
public:
    using FieldReader::FieldReader;

    // Looks only among this file's ids and gives null for one that is not there.
    Object* FindById(std::int64_t id) override {
        auto found = ids.find(id);
        return found == ids.end() ? nullptr : found->second;
    }
    // An entry without an id is accepted but cannot be referred to. Objects and components share
    // one map, so an object and a component that both have id 3 clash: emplace keeps the first and
    // reports false, which ends the build.
    void AddId(const JsonValue& json, Object& object) {
        const JsonValue* id = json.Find("id");
        if (!id) return;
        Scope scope(*this, "id");
        if (!id->IsInteger()) Fail(std::string("an id is an integer, found ") + std::string(id->KindName()));
        if (!ids.emplace(id->AsInteger(), &object).second) Fail("the id " + std::to_string(id->AsInteger()) + " is used twice");
    }

    // What is needed to resume a component later. `json` points into the parsed document, which
    // must stay alive until ReadPendingFields has run. The path is stored because the scopes that
    // led to the component are closed by then.
    struct PendingFields {
        const JsonValue* json;
        Component* component;
        const ComponentType* type;
        std::string path;
    };
    // Call it once per file, after that file's last object: the queue is not emptied, so a second
    // call would read the fields again. In the range expression `pending` is still the member; the
    // loop variable hides it only inside the body.
    void ReadPendingFields() {
        for (const auto& pending : pending) {
            SetPath(pending.path);
            pending.type->read(*pending.json, *pending.component, *this);
        }
        SetPath({});
    }

    // These pointers do not own anything: the scene owns its objects and an object owns its
    // components.
    std::map<std::int64_t, Object*> ids;
    std::vector<PendingFields> pending;
};

const std::set<std::string_view> kObjectKeys = {"id", "name", "tag", "layer", "active", "position",
                                                "rotation", "scale", "components", "children"};
// "components" and "children" are not among these keys: an include can change settings of the
// template's root but cannot add to its tree.
const std::set<std::string_view> kIncludeKeys = {"include", "id", "name", "tag", "layer", "active",
                                                 "position", "rotation", "scale"};

// One Builder serves a scene file together with its templates, so the object count and the stack
// of open includes cover the whole tree rather than a single file.
class Builder {
public:
    Builder(Scene& scene, std::filesystem::path contentFolder) : _scene(scene), _content(std::move(contentFolder)) {}

    // Builds one entry and then its children, so a parent exists before its children do. The order
    // matters: the transform comes first because CreateDeferred takes it, and the settings come
    // before the children because a child derives its active state from its parent at creation.
    SceneObject& BuildObject(const JsonValue& json, Transform* parent, FileReader& file) {
        if (!json.IsObject()) file.Fail(std::string("an object entry is a JSON object, found ") + std::string(json.KindName()));
        if (json.Find("include")) return BuildInclude(json, parent, file);
        CheckKeys(json, kObjectKeys, file);
        if (++_objects > MaxObjectsPerScene)
            file.Fail("the scene, with its templates, builds more than " + std::to_string(MaxObjectsPerScene) + " objects");

        const JsonValue* components = json.Find("components");
        // Checked before MakeTransform, which calls AsArray without a test of its own.
        if (components && !components->IsArray()) {
            FieldReader::Scope scope(file, "components");
            file.Fail("\"components\" is an array");
        }
        std::unique_ptr<Transform> transform = MakeTransform(components, file);
        std::string name = "Object";
        if (const JsonValue* n = json.Find("name")) {
            FieldReader::Scope scope(file, "name");
            FieldCodec<std::string>::Read(*n, name, file);
        }
        SceneObject& object = SceneObject::CreateDeferred(std::move(name), std::move(transform), &_scene, parent);
        file.AddId(json, object);
        ApplyObjectSettings(json, object, file);
        if (components) AddComponents(*components, object, file);

        if (const JsonValue* children = json.Find("children")) {
            FieldReader::Scope scope(file, "children");
            if (!children->IsArray()) file.Fail("\"children\" is an array");
            const auto& list = children->AsArray();
            for (std::size_t i = 0; i < list.size(); ++i) {
                FieldReader::Scope item(file, i);
                BuildObject(list[i], &object.GetTransform(), file);
            }
        }
        return object;
    }

private:
    static void CheckKeys(const JsonValue& json, const std::set<std::string_view>& allowed, FileReader& file) {
        for (const auto& [key, value] : json.AsObject())
            if (!allowed.contains(key)) file.Fail("unknown key '" + key + "'");
    }

    // The object's transform: a plain one, or the transform type among its components.
    static std::unique_ptr<Transform> MakeTransform(const JsonValue* components, FileReader& file) {
        if (!components) return std::make_unique<Transform>();
        std::unique_ptr<Transform> found;
        const auto& list = components->AsArray();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const JsonValue* type = list[i].IsObject() ? list[i].Find("type") : nullptr;
            if (!type || !type->IsString()) continue;  // reported when the component is added
            const ComponentType* registered = ComponentTypes::Find(type->AsString());
            if (!registered || !registered->isTransform) continue;
            if (found) {
                FieldReader::Scope scope(file, "components");
                FieldReader::Scope item(file, i);
                file.Fail("an object has one transform; '" + type->AsString() + "' is a second one");
            }
            // The cast relies on isTransform being set only for types that derive from Transform.
            found.reset(static_cast<Transform*>(registered->create().release()));
        }
        return found ? std::move(found) : std::make_unique<Transform>();
    }

    // Only keys that are present change the object. BuildInclude depends on this when it calls the
    // method again on a template's root: if the template sets scale [2, 2, 2] and the include
    // gives only "position", the scale stays at 2.
    static void ApplyObjectSettings(const JsonValue& json, SceneObject& object, FileReader& file) {
        if (const JsonValue* tag = json.Find("tag")) {
            FieldReader::Scope scope(file, "tag");
            std::string text;
            FieldCodec<std::string>::Read(*tag, text, file);
            object.SetTag(std::move(text));
        }
        if (const JsonValue* layer = json.Find("layer")) {
            FieldReader::Scope scope(file, "layer");
            int number = -1;
            // A name is looked up among the names build.json gave. With "Coin": 10 there, both
            // "Coin" and 10 put the object on layer 10.
            if (layer->IsString()) {
                number = Layers::NameToLayer(layer->AsString());
                if (number < 0) file.Fail("there is no layer named '" + layer->AsString() + "' (build.json names the layers)");
            } else {
                FieldCodec<int>::Read(*layer, number, file);
                if (number < 0 || number >= Layers::Count) file.Fail("a layer is a number from 0 to 31");
            }
            object.SetLayer(number);
        }
        if (const JsonValue* active = json.Find("active")) {
            FieldReader::Scope scope(file, "active");
            bool value = true;
            FieldCodec<bool>::Read(*active, value, file);
            // SetActive would propagate the change to the lifecycle hooks, which must not run
            // while the file is still being built.
            object.SetActiveSelfWithoutHooks(value);
        }
        Transform& transform = object.GetTransform();
        if (const JsonValue* position = json.Find("position")) {
            FieldReader::Scope scope(file, "position");
            Vector3 value(0.0f);
            FieldCodec<Vector3>::Read(*position, value, file);
            transform.SetLocalPosition(value);
        }
        if (const JsonValue* rotation = json.Find("rotation")) {
            FieldReader::Scope scope(file, "rotation");
            Quaternion value = math::Identity();
            FieldCodec<Quaternion>::Read(*rotation, value, file);
            transform.SetLocalRotation(value);
        }
        if (const JsonValue* scale = json.Find("scale")) {
            FieldReader::Scope scope(file, "scale");
            Vector3 value(1.0f);
            FieldCodec<Vector3>::Read(*scale, value, file);
            transform.SetLocalScale(value);
        }
    }

    // Attaches components in file order. Only "type", "enabled" and "id" take effect here; the
    // type's own fields wait in the queue.
    static void AddComponents(const JsonValue& components, SceneObject& object, FileReader& file) {
        FieldReader::Scope scope(file, "components");
        const auto& list = components.AsArray();
        for (std::size_t i = 0; i < list.size(); ++i) {
            FieldReader::Scope item(file, i);
            const JsonValue& entry = list[i];
            if (!entry.IsObject()) file.Fail(std::string("a component entry is a JSON object, found ") + std::string(entry.KindName()));
            const JsonValue* typeName = entry.Find("type");
            if (!typeName) file.Fail("a component needs a \"type\"");
            if (!typeName->IsString()) {
                FieldReader::Scope typeScope(file, "type");
                file.Fail("a component type is a string");
            }
            const ComponentType* type = ComponentTypes::Find(typeName->AsString());
            if (!type) {
                FieldReader::Scope typeScope(file, "type");
                file.Fail("unknown component type '" + typeName->AsString() + "'");
            }
            Component* component = nullptr;
            // MakeTransform has already created this one and CreateDeferred has put it on the
            // object, so attaching it again would give the object two. The entry still goes on to
            // the id and the queue like the others.
            if (type->isTransform) {
                component = &object.GetTransform();
            } else {
                component = &object.AttachComponent(type->create());
            }
            if (const JsonValue* enabled = entry.Find("enabled")) {
                FieldReader::Scope enabledScope(file, "enabled");
                auto* behaviour = dynamic_cast<Behaviour*>(component);
                if (!behaviour) file.Fail("only behaviours can be enabled or disabled");
                bool value = true;
                FieldCodec<bool>::Read(*enabled, value, file);
                // The object's hooks are deferred, so AttachComponent has not called them and the
                // value is in place before they run.
                behaviour->SetEnabled(value);
            }
            file.AddId(entry, *component);
            // The path is taken while the scopes for "components" and the index are open, so a
            // later error leads to this entry.
            file.pending.push_back({&entry, component, type, file.Path()});
        }
    }

    // Puts a template's root where the include entry stands: under `parent`, or as a scene root
    // when that is null. The template gets its own FileReader, so its ids may repeat those of the
    // outer file, which can refer only to the template's root, through the id on the include.
    SceneObject& BuildInclude(const JsonValue& json, Transform* parent, FileReader& outer) {
        CheckKeys(json, kIncludeKeys, outer);
        std::string path;
        {
            FieldReader::Scope scope(outer, "include");
            FieldCodec<std::string>::Read(*json.Find("include"), path, outer);
            if (!paths::IsConfined(path)) outer.Fail("a template path is relative to the content folder, without '..'");
            // The stack holds the templates open right now, not those used so far. A template may
            // therefore appear many times side by side; it is refused only inside itself, directly
            // or through another one.
            for (const auto& open : _includes)
                if (open == path) outer.Fail("the template '" + path + "' includes itself");
            // With 16 templates open, one more level is refused.
            if (_includes.size() >= MaxIncludeDepth)
                outer.Fail("templates include templates more than " + std::to_string(MaxIncludeDepth) + " deep");
        }
        std::filesystem::path file = _content / (path + ".json");
        FileReader inner(file.string());
        _includes.push_back(path);
        SceneObject* built = nullptr;
        try {
            JsonValue templateJson = ReadJsonFile(file.string());
            built = &BuildObject(templateJson, parent, inner);
            // Must run while templateJson is in scope, since the queue points into it.
            inner.ReadPendingFields();
        } catch (const ContentError& error) {
            // Name the including file too, so the message leads from the scene to the template.
            FieldReader::Scope scope(outer, "include");
            // Fail throws, so `built` is set whenever the code after the catch is reached. Nested
            // templates each add their own prefix, the outermost first. The path stays on the
            // stack in this case, which does not matter because the Builder goes away with the
            // failed scene.
            outer.Fail(std::string("in the template '") + path + "': " + error.what());
        }
        _includes.pop_back();
        SceneObject& root = *built;

        std::string name = root.Name();
        if (const JsonValue* n = json.Find("name")) {
            FieldReader::Scope scope(outer, "name");
            FieldCodec<std::string>::Read(*n, name, outer);
            root.SetName(name);
        }
        // Runs after the template's own fields were read, so the include's values win.
        ApplyObjectSettings(json, root, outer);
        outer.AddId(json, root);
        return root;
    }

    Scene& _scene;
    std::filesystem::path _content;
    std::vector<std::string> _includes;
    std::size_t _objects = 0;
};

}  // namespace

std::vector<SceneObject*> BuildSceneFile(const std::filesystem::path& file, Scene& scene,
                                         const std::filesystem::path& contentFolder) {
    // Must outlive the ReadPendingFields call below, because the reader's queue points into this
    // document.
    JsonValue json = ReadJsonFile(file.string());
    FileReader reader(file.string());
    if (!json.IsObject()) reader.Fail("a scene file is a JSON object with \"objects\"");
    for (const auto& [key, value] : json.AsObject())
        if (key != "objects") reader.Fail("unknown key '" + key + "'");
    const JsonValue* objects = json.Find("objects");
    std::vector<SceneObject*> roots;
    // Without "objects" the scene is empty, which is not an error.
    if (!objects) return roots;
    FieldReader::Scope scope(reader, "objects");
    if (!objects->IsArray()) reader.Fail("\"objects\" is an array");

    // While this is open, SceneObject::Create takes its target scene from the scope and leaves the
    // hooks to it instead of dispatching them at once.
    ConstructionScope construction(&scene);
    // The scene may already hold roots. With 3 before and 5 at the failure, the last two are
    // destroyed. The cleanup goes by the scene's list because a root whose build threw is already
    // in the scene but not yet in `roots`.
    const std::size_t rootsBefore = scene.Roots().size();
    try {
        Builder builder(scene, contentFolder);
        const auto& list = objects->AsArray();
        for (std::size_t i = 0; i < list.size(); ++i) {
            FieldReader::Scope item(reader, i);
            SceneObject& root = builder.BuildObject(list[i], nullptr, reader);
            construction.Record(root);
            roots.push_back(&root);
        }
        // Waits for the last root, so a field of the first object can refer to an id in the last.
        reader.ReadPendingFields();
    } catch (...) {
        // Nothing of a file that failed stays: every root it added goes, hooks never ran.
        construction.Abandon();
        while (scene.Roots().size() > rootsBefore) DestroyImmediate(*scene.Roots().back());
        throw;
    }
    // Reached only when objects, ids and fields are all in place; a failure takes the Abandon path
    // instead.
    construction.Close();
    return roots;
}

// ---- The build list

namespace {
// A static inside a function is created on first use, so registrations made during static
// initialisation find the map ready in whatever order they run.
std::map<std::string, BuildSectionReader, std::less<>>& BuildSections() {
    static std::map<std::string, BuildSectionReader, std::less<>> sections;
    return sections;
}
}  // namespace

// Registering a name again replaces its earlier reader.
bool RegisterBuildSection(std::string name, BuildSectionReader read) {
    BuildSections()[std::move(name)] = read;
    return true;
}

// Layer names are shared by the whole program, so constructing another source replaces the names
// the previous one set.
FileSceneSource::FileSceneSource(std::filesystem::path contentFolder) : _contentFolder(std::move(contentFolder)) {
    std::filesystem::path file = _contentFolder / "build.json";
    JsonValue json = ReadJsonFile(file.string());
    FieldReader reader(file.string());
    if (!json.IsObject()) reader.Fail("build.json is a JSON object");
    // Registered sections count as known keys, so a section that no area has registered is refused
    // just like a misspelt key.
    for (const auto& [key, value] : json.AsObject())
        if (key != "scenes" && key != "layers" && !BuildSections().contains(key)) reader.Fail("unknown key '" + key + "'");
    const JsonValue* scenes = json.Find("scenes");
    if (!scenes) reader.Fail("build.json needs \"scenes\", the scene names in build order");
    {
        FieldReader::Scope scope(reader, "scenes");
        FieldCodec<std::vector<std::string>>::Read(*scenes, _scenes, reader);
        if (_scenes.empty()) reader.Fail("the build needs at least one scene");
        // A scene is a file of scenes/ named by its plain name, so no name can reach another file.
        for (std::size_t i = 0; i < _scenes.size(); ++i) {
            // For ["Main", "Loader", "Main"] the error is raised at index 2 and names index 0 as
            // the earlier entry.
            FieldReader::Scope item(reader, i);
            if (!paths::IsConfined(_scenes[i]) || _scenes[i].find('/') != std::string::npos)
                reader.Fail("a scene name is the plain name of a file in scenes/ (no '/' or '..'), found \"" + _scenes[i] + "\"");
            // Two entries of one name would give one scene two build indexes.
            for (std::size_t j = 0; j < i; ++j)
                if (_scenes[j] == _scenes[i]) reader.Fail("the scene \"" + _scenes[i] + "\" is listed twice (also at " + std::to_string(j) + ")");
        }
    }
    // Done even when "layers" is absent, so names from an earlier build list do not linger.
    Layers::Reset();
    if (const JsonValue* layers = json.Find("layers")) {
        FieldReader::Scope scope(reader, "layers");
        if (!layers->IsObject()) reader.Fail("\"layers\" maps layer names to numbers");
        for (const auto& [name, number] : layers->AsObject()) {
            FieldReader::Scope item(reader, name);
            int layer = -1;
            FieldCodec<int>::Read(number, layer, reader);
            if (layer < 0 || layer >= Layers::Count) reader.Fail("a layer is a number from 0 to 31");
            Layers::SetName(layer, name);
        }
    }
    // Readers are called for absent sections too, with null, so that they can return to their
    // defaults. The map is sorted, so they run in order of name, not of registration.
    for (const auto& [name, read] : BuildSections()) {
        const JsonValue* section = json.Find(name);
        FieldReader::Scope scope(reader, name);
        read(section, reader);
    }
}

// The first match is the only one, as the constructor refuses duplicates. With ["Loader", "Main"],
// "Main" gives 1.
int FileSceneSource::BuildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i] == name) return static_cast<int>(i);
    return -1;
}

std::string FileSceneSource::NameAt(int buildIndex) const {
    // The range is tested before the cast, which would turn -1 into a huge index.
    if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) return {};
    return _scenes[static_cast<std::size_t>(buildIndex)];
}

std::vector<SceneObject*> FileSceneSource::Build(Scene& scene) {
    // Scene "Main" is read from scenes/Main.json, while its includes are resolved from the content
    // folder itself.
    return BuildSceneFile(_contentFolder / "scenes" / (scene.Name() + ".json"), scene, _contentFolder);
}

}  // namespace engine
