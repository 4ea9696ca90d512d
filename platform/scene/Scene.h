#pragma once
// Scene: one loaded set of root objects; Scenes: the loaded scenes, the persistent
// scene of objects kept across scene loads, and scene switching.
//
// Scenes::Load(name) replaces the loaded scenes at the end of the frame that asks for
// it; objects kept across scenes survive; SceneLoaded is raised after the new scene's
// objects were created (and their OnCreate/OnEnable ran). Of the single loads asked for
// in one frame the last wins; the frame's additive loads follow it (platform/loop/Engine.h).
// An object that a hook of a dying scene creates meanwhile goes with the old scenes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace engine {

class SceneObject;

enum class LoadMode { Single, Additive };

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    // Position in the build list, or -1 for a scene that is not in it.
    int BuildIndex() const { return _buildIndex; }
    // Root objects in order (later roots draw on top in UI).
    const std::vector<SceneObject*>& Roots() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Scenes;
    friend struct LifecycleAccess;

    void Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    void AddRoot(SceneObject& object, int index = -1);
    void RemoveRoot(SceneObject& object);
    // Moves an object and its descendants (not its root entry) into `to`.
    static void MoveSubtree(SceneObject& object, Scene& to);

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<SceneObject>> _objects;  // every object, in no order
    std::vector<SceneObject*> _roots;
};

// Builds scenes by name. The content pipeline provides the one that reads scene files;
// tests provide their own.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Build index of the scene, or -1 when the source has no scene of that name.
    virtual int BuildIndexOf(const std::string& name) const = 0;
    virtual std::string NameAt(int buildIndex) const = 0;
    virtual int SceneCountInBuild() const = 0;
    // Creates the scene's objects in `scene` (their hooks deferred) and returns the roots.
    // Throws ContentError when the scene cannot be built.
    virtual std::vector<SceneObject*> Build(Scene& scene) = 0;
};

class Scenes {
public:
    // The scene that new objects go into.
    static Scene& Active();
    static void SetActive(Scene& scene);
    // The scene of objects kept across scene loads. It is not among the loaded scenes.
    static Scene& Persistent();
    // Loaded scenes, in load order (the persistent scene excluded).
    static int LoadedCount();
    static Scene& LoadedAt(int index);
    static Scene* FindLoaded(const std::string& name);
    // Loaded scenes plus the persistent one.
    static std::vector<Scene*> AllWithPersistent();

    // Replace all loaded scenes (Single) or add one (Additive) at the end of this frame.
    // A later single load in the same frame replaces this request (an additive one stays).
    // An unknown name logs an error at the request and the current scenes go on.
    static void Load(const std::string& name, LoadMode mode = LoadMode::Single);
    static void Load(int buildIndex, LoadMode mode = LoadMode::Single);
    static bool HasPendingLoad();

    // Moves the root of `object`'s hierarchy into the persistent scene.
    static void KeepAcrossScenes(SceneObject& object);

    // Raised after a requested scene has been built, with the scene and its mode. Each
    // handler is guarded: what it throws is logged with its owner and the others still run.
    static Event<Scene&, LoadMode>& SceneLoaded();

    static void SetSource(std::shared_ptr<SceneSource> source);
    static SceneSource* Source();

    // For the engine: called in each single load, once the old scenes are gone and before
    // the new one is built (the engine hands it to its modules: EngineModule::SceneSwitch).
    // Empty: nothing is called. Reset leaves it.
    static void SetSwitchHandler(std::function<void()> handler);

    // For the engine: carries out pending loads (end of frame); true when it loaded.
    static bool ProcessPendingLoads();
    // Builds a scene right now (used at start-up and by tests).
    static Scene& LoadNow(const std::string& name, LoadMode mode = LoadMode::Single);
    // For the engine: destroys every object and forgets scenes, source and handlers.
    static void Reset();
};

}  // namespace engine
