#include "platform/scene/World.h"

#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace engine {

WorldState& World() {
    static WorldState world;
    return world;
}

namespace {
// "Canvas/Panel/Button": the names from the root down, as Transform::Find reads them.
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const Transform* at = object.GetTransform().Parent(); at; at = at->Parent()) path = at->Name() + "/" + path;
    return path;
}
}  // namespace

void LifecycleAccess::ReportHookError(const Component& component, std::string_view hook, std::string_view what) {
    const SceneObject& owner = component.Owner();
    Log::Error("{0}.{1} on '{2}' failed: {3} (scene '{4}', object '{5}')", TypeName(typeid(component)), hook,
               component.Name(), what, owner.GetScene().Name(), PathOf(owner));
}

void LifecycleAccess::ReportHandlerError(std::uint64_t ownerTag, std::string_view event, std::string_view what) {
    if (auto* component = dynamic_cast<Component*>(Object::Find(ObjectId::FromPacked(ownerTag))))
        ReportHookError(*component, event, what);
    else
        Log::Error("A {0} handler failed: {1}", event, what);
}

// ---- Registration in the frame loop's list

void LifecycleAccess::Register(Behaviour& behaviour) {
    WorldState& world = World();
    behaviour._registryIndex = static_cast<int>(world.behaviours.size());
    world.behaviours.push_back(&behaviour);
    world.ready.push_back(ReadyBits(behaviour));
}

void LifecycleAccess::Unregister(Behaviour& behaviour) {
    if (behaviour._registryIndex < 0) return;
    WorldState& world = World();
    world.behaviours[static_cast<std::size_t>(behaviour._registryIndex)] = nullptr;
    world.ready[static_cast<std::size_t>(behaviour._registryIndex)] = 0;
    ++world.behaviourHoles;
    behaviour._registryIndex = -1;
}

std::uint8_t LifecycleAccess::ReadyBits(const Behaviour& behaviour) {
    return behaviour._live && behaviour._started ? static_cast<std::uint8_t>(kReady | behaviour._frameHooks) : 0;
}

void LifecycleAccess::MarkReady(Behaviour& behaviour) {
    if (behaviour._registryIndex < 0) return;
    World().ready[static_cast<std::size_t>(behaviour._registryIndex)] = ReadyBits(behaviour);
}

void LifecycleAccess::CompactBehaviours() {
    WorldState& world = World();
    if (world.behaviourHoles * 4 <= world.behaviours.size() || world.passDepth > 0) return;
    std::erase(world.behaviours, nullptr);
    world.ready.resize(world.behaviours.size());
    for (std::size_t i = 0; i < world.behaviours.size(); ++i) {
        Behaviour& behaviour = *world.behaviours[i];
        behaviour._registryIndex = static_cast<int>(i);
        world.ready[i] = ReadyBits(behaviour);
    }
    world.behaviourHoles = 0;
}

// ---- Activation

void LifecycleAccess::Awaken(Component& component) {
    SceneObject& owner = *component._owner;
    if (component._created || component._destroying || owner._hooksDeferred || !owner._activeInHierarchy) return;
    component._created = true;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) Call(*behaviour, "OnCreate", [&] { behaviour->OnCreate(); });
}

void LifecycleAccess::Sync(Behaviour& behaviour) {
    SceneObject& owner = *behaviour._owner;
    bool live = behaviour._enabled && behaviour._created && !behaviour._destroying && !owner._destroying &&
                !owner._hooksDeferred && owner._activeInHierarchy;
    if (live == behaviour._live) return;
    behaviour._live = live;
    MarkReady(behaviour);
    if (live) {
        if (!behaviour._started && !behaviour._startQueued) {
            behaviour._startQueued = true;
            World().pendingStarts.emplace_back(behaviour);
        }
        Call(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
    } else {
        Call(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
    }
}

namespace {
std::vector<Ref<Component>> SnapshotComponents(const SceneObject& object) {
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(object.Components().size());
    for (const auto& component : object.Components())
        if (component) snapshot.emplace_back(component.get());
    return snapshot;
}

std::vector<Ref<SceneObject>> SnapshotChildren(const SceneObject& object) {
    std::vector<Ref<SceneObject>> snapshot;
    snapshot.reserve(object.GetTransform().Children().size());
    for (Transform* child : object.GetTransform().Children()) snapshot.emplace_back(child->Owner());
    return snapshot;
}

bool ParentActive(const SceneObject& object) {
    Transform* parent = object.GetTransform().Parent();
    return !parent || parent->Owner().ActiveInHierarchy();
}

void StopRoutinesOf(const SceneObject& object) {
    for (const auto& component : object.Components())
        if (dynamic_cast<Behaviour*>(component.get())) Scheduler::Get().StopAll(component->Id());
}
}  // namespace

void LifecycleAccess::Propagate(SceneObject& object, bool wholeTree) {
    const bool active = object._activeSelf && !object._destroying && ParentActive(object);
    if (active == object._activeInHierarchy && !wholeTree) return;
    if (active != object._activeInHierarchy) object.UiTreeChanged();
    if (!active && object._activeInHierarchy) StopRoutinesOf(object);
    object._activeInHierarchy = active;
    if (!object._hooksDeferred) {
        // Awaken and Sync act only on a change (Awaken only on an active object), so a hook
        // that activates or deactivates part of the tree meanwhile causes no double calls.
        for (const auto& ref : SnapshotComponents(object)) {
            Component* component = ref.Get();
            if (!component || &component->Owner() != &object) continue;
            Awaken(*component);
            if (auto* behaviour = dynamic_cast<Behaviour*>(component)) Sync(*behaviour);
        }
    }
    for (const auto& ref : SnapshotChildren(object)) {
        SceneObject* child = ref.Get();
        if (child && child->GetTransform().Parent() == &object.GetTransform()) Propagate(*child, wholeTree);
    }
}

void LifecycleAccess::DispatchConstructed(SceneObject& root) {
    Transform* parent = root.GetTransform().Parent();
    if (parent && parent->Owner()._hooksDeferred) return;  // runs with its parent
    // Clear the whole subtree first, so that hooks see a finished hierarchy.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        object->_hooksDeferred = false;
        for (Transform* child : object->GetTransform().Children()) stack.push_back(&child->Owner());
    }
    // Then walk it parents first, all of it.
    Propagate(root, true);
}

// ---- Frame passes

void LifecycleAccess::RunPendingStarts() {
    WorldState& world = World();
    // OnStart may enable or create further behaviours; they start in this pass too.
    for (std::size_t i = 0; i < world.pendingStarts.size(); ++i) {
        Behaviour* behaviour = world.pendingStarts[i].Get();
        if (!behaviour) continue;
        behaviour->_startQueued = false;
        if (!behaviour->_live || behaviour->_started) continue;  // queued again on its next enable
        behaviour->_started = true;
        MarkReady(*behaviour);
        Call(*behaviour, "OnStart", [&] { behaviour->OnStart(); });
    }
    world.pendingStarts.clear();
}

// ---- Destruction

namespace {
// A list for one destroy, taken from those that earlier destroys left, so that a destroy
// allocates nothing for its lists. Each destroy takes its own: hooks may destroy more
// while one is under way.
template <class T>
class ScratchList {
public:
    ScratchList() {
        std::vector<std::vector<T>>& spare = Spare();
        if (spare.empty()) return;
        _items = std::move(spare.back());
        spare.pop_back();
    }
    ~ScratchList() {
        _items.clear();
        Spare().push_back(std::move(_items));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<T>& operator*() { return _items; }
    std::vector<T>* operator->() { return &_items; }

private:
    static std::vector<std::vector<T>>& Spare() {
        static std::vector<std::vector<T>> spare;
        return spare;
    }
    std::vector<T> _items;
};

// The behaviours of `object` as they are now, for a walk whose hooks may add or remove
// components: each is visited while it still belongs to the object.
void SnapshotBehaviours(const SceneObject& object, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    for (const auto& component : object.Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) out.emplace_back(behaviour);
}

void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) CollectSubtree(child->Owner(), out);
}

// A destroy is carried out to the end even when a hook stops the game with a mistake in
// content: half-destroyed objects would be skipped by every later destroy. The first
// such error is thrown again once the destroy is complete.
class ContentErrorHold {
public:
    template <class F>
    void Run(F&& body) {
        try {
            body();
        } catch (const ContentError&) {
            if (!_error) _error = std::current_exception();
        }
    }
    void ThrowHeld() const {
        if (_error) std::rethrow_exception(_error);
    }

private:
    std::exception_ptr _error;
};
}  // namespace

void LifecycleAccess::DestroyObjectNow(SceneObject& root) {
    if (root._destroying) return;
    ContentErrorHold hold;
    ScratchList<SceneObject*> doomed, subtree, fresh;
    ScratchList<Ref<Behaviour>> behaviours;
    // Hooks may add children to a dying object; those go the same way, so repeat
    // until the subtree has no unmarked objects left.
    for (;;) {
        subtree->clear();
        CollectSubtree(root, *subtree);
        fresh->clear();
        for (SceneObject* object : *subtree)
            if (!object->_destroying) fresh->push_back(object);
        if (fresh->empty()) break;
        for (SceneObject* object : *fresh) {
            object->_destroying = true;
            StopRoutinesOf(*object);
        }
        // Each pass walks a snapshot: a hook that removes a component (its own, say) must
        // not make the walk skip the next one. A removed behaviour had its hooks from its
        // own destroy and is passed over.
        for (SceneObject* object : *fresh) {
            SnapshotBehaviours(*object, *behaviours);
            for (const Ref<Behaviour>& ref : *behaviours) {
                Behaviour* behaviour = ref.Get();
                if (!behaviour || behaviour->_owner != object) continue;
                Scheduler::Get().CancelCalls(behaviour->Id());
                hold.Run([&] { Sync(*behaviour); });
            }
        }
        for (SceneObject* object : *fresh) {
            SnapshotBehaviours(*object, *behaviours);
            for (const Ref<Behaviour>& ref : *behaviours) {
                Behaviour* behaviour = ref.Get();
                if (!behaviour || behaviour->_owner != object) continue;
                if (behaviour->_created && !behaviour->_destroying) {
                    behaviour->_destroying = true;
                    hold.Run([&] { Call(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); }); });
                }
            }
        }
        doomed->insert(doomed->end(), fresh->begin(), fresh->end());
    }

    // Unlink the subtree from the hierarchy and the scene, then make every Ref read empty.
    Transform& transform = root.GetTransform();
    if (Transform* parent = transform._parent) {
        std::erase(parent->_children, &transform);
        transform._parent = nullptr;
        transform.WorldChanged();
        ++SceneObject::HierarchyCounter();
        root.UiTreeChanged();
    } else {
        root._scene->RemoveRoot(root);
    }
    WorldState& world = World();
    for (SceneObject* object : *doomed) {
        for (const auto& component : object->_components) {
            component->_destroying = true;
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                Scheduler::Get().StopAll(behaviour->Id());
                Scheduler::Get().CancelCalls(behaviour->Id());
                Unregister(*behaviour);
            }
            component->Unregister();
        }
        object->Unregister();
    }
    for (SceneObject* object : *doomed) world.graveyard.push_back(object->_scene->Release(*object));
    hold.ThrowHeld();
}

void LifecycleAccess::DestroyComponentNow(Component& component) {
    if (component._destroying) return;
    SceneObject& owner = *component._owner;
    if (&component == owner._transform) {
        Log::Error("The transform of '{0}' cannot be destroyed; destroy the object instead.", owner.Name());
        return;
    }
    ContentErrorHold hold;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (behaviour) {
        Scheduler::Get().StopAll(behaviour->Id());
        Scheduler::Get().CancelCalls(behaviour->Id());
        behaviour->_destroying = true;
        hold.Run([&] { Sync(*behaviour); });
        if (behaviour->_created) hold.Run([&] { Call(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); }); });
        Scheduler::Get().StopAll(behaviour->Id());
        Unregister(*behaviour);
    }
    component._destroying = true;
    component.Unregister();
    for (auto it = owner._components.begin(); it != owner._components.end(); ++it) {
        if (it->get() == &component) {
            World().graveyard.push_back(std::move(*it));
            owner._components.erase(it);
            owner.ComponentsChanged();
            break;
        }
    }
    hold.ThrowHeld();
}

void LifecycleAccess::ProcessPendingDestroys() {
    WorldState& world = World();
    const double now = Time::NowExact();
    for (auto& timed : world.timedDestroys) {
        if (now + Time::Tolerance >= timed.dueTime) {
            world.pendingDestroys.push_back(timed.target);
            timed.target = ObjectId{};
        }
    }
    std::erase_if(world.timedDestroys, [](const TimedDestroy& t) { return t.target.index == 0; });
    // OnDestroy hooks may ask for more destroys; they are carried out in this pass too.
    for (std::size_t i = 0; i < world.pendingDestroys.size(); ++i) {
        Object* target = Object::Find(world.pendingDestroys[i]);
        if (auto* object = dynamic_cast<SceneObject*>(target)) DestroyObjectNow(*object);
        else if (auto* component = dynamic_cast<Component*>(target)) DestroyComponentNow(*component);
    }
    world.pendingDestroys.clear();
}

void LifecycleAccess::ReleaseGraveyard() {
    // Destructors of released objects may not destroy more, but be safe about growth: the
    // graveyard is emptied from a second list. Both keep their room for the next frames.
    WorldState& world = World();
    world.releasing.swap(world.graveyard);
    world.releasing.clear();
    if (world.graveyard.empty()) world.graveyard.swap(world.releasing);
    CompactBehaviours();
}

void LifecycleAccess::DestroyAllIn(const std::vector<Scene*>& scenes) {
    // Hooks of the dying may create objects, also in a scene that was emptied before:
    // go round until a round finds nothing left. Roots go last first.
    for (bool found = true; found;) {
        found = false;
        for (Scene* scene : scenes) {
            std::vector<Ref<SceneObject>> roots(scene->Roots().rbegin(), scene->Roots().rend());
            for (const Ref<SceneObject>& ref : roots) {
                SceneObject* root = ref.Get();
                if (!root || root->_destroying) continue;
                found = true;
                DestroyObjectNow(*root);
            }
        }
    }
}

void LifecycleAccess::DestroyEverything() {
    // At shutdown no loop is left for a mistake in content to stop: it is logged, and
    // the rest goes all the same.
    for (bool done = false; !done;) {
        try {
            DestroyAllIn(Scenes::AllWithPersistent());
            done = true;
        } catch (const ContentError& error) {
            Log::Error("{0}", error.what());
        }
    }
    WorldState& world = World();
    world.pendingDestroys.clear();
    world.timedDestroys.clear();
    world.pendingStarts.clear();
    ReleaseGraveyard();
}

// ---- Destroy functions

void Destroy(SceneObject& object) { World().pendingDestroys.push_back(object.Id()); }
void Destroy(Component& component) { World().pendingDestroys.push_back(component.Id()); }
void Destroy(SceneObject& object, float seconds) {
    World().timedDestroys.push_back({object.Id(), Time::NowExact() + CheckedDuration(seconds, "Destroy")});
}
void Destroy(Component& component, float seconds) {
    World().timedDestroys.push_back({component.Id(), Time::NowExact() + CheckedDuration(seconds, "Destroy")});
}
void DestroyImmediate(SceneObject& object) { LifecycleAccess::DestroyObjectNow(object); }
void DestroyImmediate(Component& component) { LifecycleAccess::DestroyComponentNow(component); }

}  // namespace engine
