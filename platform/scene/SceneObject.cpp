/*
 * Creates scene objects, attaches their components and finds objects across scenes. Creation has
 * two stages: CreateDeferred links the object into its scene and hierarchy with hooks held back,
 * and the hooks follow through EndConstruction or an open ConstructionScope. AttachComponent and
 * SetActive use the same flags to decide whether hooks are due now. The searches share one walk
 * over active objects.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/ConstructionScope.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace engine {

SceneObject::~SceneObject() = default;

// `transform` must not be null. The scene takes ownership, and the returned reference stays valid
// because the object itself does not move.
SceneObject& SceneObject::CreateDeferred(std::string name, std::unique_ptr<Transform> transform,
                                         Scene* scene, Transform* parent) {
    // A destroyed parent's memory lasts until the end of the frame; a child would outlive it.
    if (parent && !parent->IsAlive())
        throw InvalidOperationError("'" + name + "' cannot be created under '" + parent->Name() +
                                    "', which has been destroyed.");
    std::unique_ptr<SceneObject> created(new SceneObject());
    SceneObject& object = *created;
    object.SetName(std::move(name));
    object._hooksDeferred = true;
    transform->_owner = &object;
    // A transform is a component too, so it also points to itself as its object's transform.
    transform->_transform = transform.get();
    transform->_created = true;
    object._transform = transform.get();
    object._components.push_back(std::move(transform));
    object.ComponentsChanged();

    // The parent's scene wins over `scene`, as a child must live in the same scene as its parent;
    // the active scene is used when both are null.
    Scene* target = parent ? &parent->Owner().GetScene() : scene ? scene : &Scenes::Active();
    target->Adopt(std::move(created));
    if (parent) {
        object._transform->_parent = parent;
        parent->_children.push_back(object._transform);
    } else {
        target->AddRoot(object);
    }
    object._activeInHierarchy = object._activeSelf && (!parent || parent->Owner()._activeInHierarchy);
    return object;
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    ConstructionScope* scope = ConstructionScope::Current();
    SceneObject& object =
        CreateDeferred(std::move(name), std::make_unique<Transform>(), scope ? scope->TargetScene() : nullptr, parent);
    // In a scope, a child of a deferred parent is not recorded separately; a root, or a child of a
    // parent already past construction, is. Without a scope the hooks are dispatched before Create
    // returns.
    if (scope && (!parent || !parent->Owner()._hooksDeferred)) scope->Record(object);
    else if (!scope) object.EndConstruction();
    return object;
}

void SceneObject::EndConstruction() { LifecycleAccess::DispatchConstructed(*this); }

// Owner, transform and list entry are set before any hook, so a hook can already use them.
// Behaviours are registered in every case, but waking waits while hooks are deferred or the object
// is inactive.
Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached._owner = this;
    attached._transform = _transform;
    _components.push_back(std::move(component));
    ComponentsChanged();
    if (auto* behaviour = dynamic_cast<Behaviour*>(&attached)) LifecycleAccess::Register(*behaviour);
    if (!_hooksDeferred && _activeInHierarchy) {
        LifecycleAccess::Awaken(attached);
        if (auto* behaviour = dynamic_cast<Behaviour*>(&attached)) LifecycleAccess::Sync(*behaviour);
    }
    return attached;
}

void SceneObject::SetActive(bool active) {
    // A repeated value or a dying object causes no hooks.
    if (_destroying || _activeSelf == active) return;
    _activeSelf = active;
    UiTreeChanged();  // a grid counts the cells shown, wherever it stands
    LifecycleAccess::Propagate(*this);
}

void SceneObject::UiTreeChanged() {
    if (_transform && _transform->IsRectTransform()) ++UiTreeCounter();
}

namespace {
// Walks depth first until `visit` returns true, and returns whether it did. An inactive or dying
// object hides its whole subtree. Children are pushed in reverse so the first is popped first: A
// with children B and C gives A, B, B's descendants, C. `visit` must not change the hierarchy
// being walked.
template <class Visit>
bool VisitAllScenes(Visit&& visit) {
    for (Scene* scene : Scenes::AllWithPersistent()) {
        for (SceneObject* root : scene->Roots()) {
            bool stop = false;
            std::vector<SceneObject*> stack{root};
            while (!stack.empty() && !stop) {
                SceneObject* object = stack.back();
                stack.pop_back();
                if (!object->ActiveInHierarchy() || object->IsBeingDestroyed()) continue;
                stop = visit(*object);
                const auto& children = object->GetTransform().Children();
                for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->Owner());
            }
            if (stop) return true;
        }
    }
    return false;
}
}  // namespace

// Returns the first match in walk order, or null.
SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    VisitAllScenes([&](SceneObject& object) {
        if (object.CompareTag(tag)) found = &object;
        return found != nullptr;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> found;
    VisitAllScenes([&](SceneObject& object) {
        if (object.CompareTag(tag)) found.push_back(&object);
        // Never stops the walk, so matches from all scenes are collected.
        return false;
    });
    return found;
}

SceneObject* SceneObject::Find(std::string_view name) {
    SceneObject* found = nullptr;
    VisitAllScenes([&](SceneObject& object) {
        // Compares the whole name, not a path through the hierarchy.
        if (object.Name() == name) found = &object;
        return found != nullptr;
    });
    return found;
}

// ---- Component

Component::~Component() = default;

// These need the owner, which is set on attachment, so a component's constructor cannot call them.
const std::string& Component::Name() const { return _owner->Name(); }
void Component::SetName(std::string name) { _owner->SetName(std::move(name)); }
const std::string& Component::Tag() const { return _owner->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return _owner->CompareTag(tag); }

}  // namespace engine
