/*
 * Owns the loaded scenes and their objects, and adds or replaces scenes on request. Load only
 * checks a name and queues it; ProcessPendingLoads later takes the queue and passes the chosen
 * requests to LoadNow, which removes the old scenes for a single load, builds the new one through
 * the SceneSource and raises the loaded event. One shared state holds the scenes, the active
 * pointer, the queue and a separate persistent scene that single loads leave out of their
 * clearing.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/scene/ConstructionScope.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace engine {

// ---- Scene

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

// The object remembers its scene and its index in _objects, which is how Release finds it without
// a search. Root lists are left to the caller.
void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->_scene = this;
    object->_sceneSlot = _objects.size();
    _objects.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    std::size_t slot = object._sceneSlot;
    std::unique_ptr<SceneObject> released = std::move(_objects[slot]);
    // The last object fills the gap, so order is not kept: releasing slot 1 of 4 moves slot 3
    // there and updates its _sceneSlot. When the released object is itself the last, its pointer
    // is already moved out and must not be followed.
    if (slot + 1 != _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_sceneSlot = slot;
    }
    _objects.pop_back();
    return released;
}

// An index below 0 or past the last root appends: with 3 roots, 1 inserts before the second, while
// -1 and 3 both add at the end.
void Scene::AddRoot(SceneObject& object, int index) {
    if (index < 0 || index >= static_cast<int>(_roots.size())) _roots.push_back(&object);
    else _roots.insert(_roots.begin() + index, &object);
}

void Scene::RemoveRoot(SceneObject& object) { std::erase(_roots, &object); }

// Moves ownership of the object, then of its descendants; parent links stay as they are. An object
// already in the target scene ends the descent, so a subtree is expected to lie in one scene.
void Scene::MoveSubtree(SceneObject& object, Scene& to) {
    Scene& from = *object._scene;
    if (&from == &to) return;
    to.Adopt(from.Release(object));
    for (Transform* child : object.GetTransform().Children()) MoveSubtree(child->Owner(), to);
}

// ---- Scenes

namespace {

struct LoadRequest {
    std::string name;
    LoadMode mode;
};

struct ScenesState {
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::shared_ptr<SceneSource> source;
    std::vector<LoadRequest> requests;
    Event<Scene&, LoadMode> sceneLoaded;
    std::function<void()> switchHandler;

    ScenesState() { Clear(); }
    // Leaves one empty scene loaded and active, so Active() has something to return before any
    // load. The source, the event and the switch handler are not touched here.
    void Clear() {
        loaded.clear();
        loaded.push_back(std::make_unique<Scene>("Untitled", -1));
        active = loaded.front().get();
        persistent = std::make_unique<Scene>("KeptAcrossScenes", -1);
        requests.clear();
    }
};

ScenesState& State() {
    static ScenesState state;
    return state;
}

}  // namespace

Scene& Scenes::Active() { return *State().active; }

// A scene outside the loaded list, such as the persistent one, is ignored and the active scene
// stays.
void Scenes::SetActive(Scene& scene) {
    for (const auto& loaded : State().loaded)
        if (loaded.get() == &scene) State().active = &scene;
}

Scene& Scenes::Persistent() { return *State().persistent; }

int Scenes::LoadedCount() { return static_cast<int>(State().loaded.size()); }

Scene& Scenes::LoadedAt(int index) {
    auto& loaded = State().loaded;
    if (index < 0 || index >= static_cast<int>(loaded.size()))
        throw ArgumentOutOfRangeError("Scene index " + std::to_string(index) + " is out of range.");
    return *loaded[static_cast<std::size_t>(index)];
}

Scene* Scenes::FindLoaded(const std::string& name) {
    for (const auto& scene : State().loaded)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

std::vector<Scene*> Scenes::AllWithPersistent() {
    std::vector<Scene*> all;
    for (const auto& scene : State().loaded) all.push_back(scene.get());
    all.push_back(State().persistent.get());
    return all;
}

void Scenes::Load(const std::string& name, LoadMode mode) {
    SceneSource* source = State().source.get();
    if (!source || source->BuildIndexOf(name) < 0) {
        Log::Error("Scene '{0}' couldn't be loaded because it is not in the build list.", name);
        return;
    }
    // Nothing is destroyed or built yet, so the caller's scene still stands when this returns.
    State().requests.push_back({name, mode});
}

void Scenes::Load(int buildIndex, LoadMode mode) {
    SceneSource* source = State().source.get();
    if (!source || buildIndex < 0 || buildIndex >= source->SceneCountInBuild()) {
        Log::Error("Scene with build index {0} couldn't be loaded because it is not in the build list.", buildIndex);
        return;
    }
    Load(source->NameAt(buildIndex), mode);
}

bool Scenes::HasPendingLoad() { return !State().requests.empty(); }

void Scenes::KeepAcrossScenes(SceneObject& object) {
    // The whole tree moves: keeping a child also keeps its ancestors and their other children.
    SceneObject& root = object.GetTransform().Root().Owner();
    Scene& persistent = Persistent();
    Scene& current = root.GetScene();
    if (&current == &persistent) return;
    current.RemoveRoot(root);
    Scene::MoveSubtree(root, persistent);
    persistent.AddRoot(root);
}

Event<Scene&, LoadMode>& Scenes::SceneLoaded() { return State().sceneLoaded; }

void Scenes::SetSource(std::shared_ptr<SceneSource> source) { State().source = std::move(source); }
SceneSource* Scenes::Source() { return State().source.get(); }

void Scenes::SetSwitchHandler(std::function<void()> handler) { State().switchHandler = std::move(handler); }

bool Scenes::ProcessPendingLoads() {
    // A load requested while loading (from a hook of the new scene) waits for the next frame.
    std::vector<LoadRequest> requests = std::move(State().requests);
    State().requests.clear();
    // The last single load wins, so that no scene is built only to be replaced at once;
    // the additive loads of the frame follow it, in the order they were asked for.
    auto single = std::find_if(requests.rbegin(), requests.rend(),
                               [](const LoadRequest& request) { return request.mode == LoadMode::Single; });
    // Requests A single, B additive, C single, D additive load C, then B, then D; A is dropped.
    if (single != requests.rend()) LoadNow(single->name, LoadMode::Single);
    for (const auto& request : requests)
        if (request.mode == LoadMode::Additive) LoadNow(request.name, LoadMode::Additive);
    return !requests.empty();
}

Scene& Scenes::LoadNow(const std::string& name, LoadMode mode) {
    ScenesState& state = State();
    if (!state.source || state.source->BuildIndexOf(name) < 0)
        throw ContentError("Scene '" + name + "' is not in the build list.");
    int buildIndex = state.source->BuildIndexOf(name);

    if (mode == LoadMode::Single) {
        // The old scenes go first (their OnDisable/OnDestroy), then the new one is built.
        std::vector<Scene*> old;
        for (const auto& scene : state.loaded) old.push_back(scene.get());
        LifecycleAccess::DestroyAllIn(old);
        // Freed only after the destroy, so the scenes and the active pointer stay valid while the
        // hooks run.
        state.loaded.clear();
        state.active = nullptr;
        // No scene is loaded or active at this point, so the handler must not call Active().
        if (state.switchHandler) state.switchHandler();
    }
    state.loaded.push_back(std::make_unique<Scene>(name, buildIndex));
    Scene& scene = *state.loaded.back();
    // Set before the build, so code run by it already sees a single load's scene as active. An
    // additive load leaves the current one active.
    if (mode == LoadMode::Single || !state.active) state.active = &scene;

    {
        ConstructionScope scope(&scene);
        try {
            state.source->Build(scene);
        } catch (...) {
            // A failed build leaves no half-built scene: its objects go first, then the scene
            // itself. After a single load the list is then empty, so an empty "Untitled" scene
            // takes over; after an additive load the earlier scenes remain. The caller still gets
            // the exception.
            scope.Abandon();
            LifecycleAccess::DestroyAllIn({&scene});
            std::erase_if(state.loaded, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
            if (state.loaded.empty()) state.loaded.push_back(std::make_unique<Scene>("Untitled", -1));
            if (!state.active || state.active == &scene) state.active = state.loaded.front().get();
            throw;
        }
        scope.Close();
    }
    // Reached only after a successful build, with the construction scope closed.
    state.sceneLoaded.RaiseGuarded(LifecycleAccess::HandlerGuard("SceneLoaded"), scene, mode);
    return scene;
}

void Scenes::Reset() {
    // Objects are destroyed while their scenes still exist; Clear then replaces the scenes and
    // drops queued loads.
    LifecycleAccess::DestroyEverything();
    State().Clear();
    State().source.reset();
    State().sceneLoaded.Clear();
}

}  // namespace engine
