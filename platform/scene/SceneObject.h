#pragma once
// SceneObject: a named object in a scene with a tag, a layer, its own activity and the
// effective one, a Transform, and components. Its scene owns it.
//
// Activating an object runs OnCreate (first time) and OnEnable of its behaviours and
// those of its active descendants before SetActive returns; deactivating runs OnDisable
// likewise and stops the routines of every behaviour that goes inactive.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
public:
    // A new active object at the root of the active scene, or under `parent` (keeping
    // local values: it appears at the parent's origin).
    static SceneObject& Create(std::string name = "New Object", Transform* parent = nullptr);
    // The same with a transform of type T (RectTransform for UI objects).
    template <class T>
    static SceneObject& CreateWith(std::string name, Transform* parent = nullptr);

    ~SceneObject() override;

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) {
        _tag = std::move(tag);
        ++TagCounter();
    }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }
    bool IsBeingDestroyed() const { return _destroying; }

    // ---- Components
    template <class T, class... A>
    T& AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; inactive ones only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // All components, the transform first. Valid until components are added or removed.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Grows each time a component is added or removed (for caches of the components).
    std::uint32_t ComponentsVersion() const { return _componentsVersion; }
    // Grows each time any object gains or loses a component, changes its parent or its
    // place among its siblings (for caches of what lies up or down a hierarchy, such as a
    // collider's rigid body or the UI's layout).
    static std::uint64_t HierarchyVersion() { return HierarchyCounter(); }
    // Grows each time any object's tag is set (for caches of what is found by its tag).
    static std::uint64_t TagVersion() { return TagCounter(); }
    // Grows each time an object with a RectTransform (a UI object) gains or loses a
    // component, changes its parent or its place among its siblings, is unlinked by a
    // destroy, is shown or hidden, or turns active or inactive through a parent: for the
    // UI's layout, which the rest of the scene (tiles cloned, coins picked up) leaves alone.
    static std::uint64_t UiTreeVersion() { return UiTreeCounter(); }

    // ---- Finding objects in all loaded scenes (and the persistent one)
    // The first active object with this tag, or null.
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
    // The first active object with this name, or null.
    static SceneObject* Find(std::string_view name);
    // The first component of type T on an object that is active in the hierarchy.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // For the engine: a new object with the given transform, whose hooks wait until
    // EndConstruction is called on the root of what was built. It goes into the parent's
    // scene, else into `scene`, else into the active scene.
    static SceneObject& CreateDeferred(std::string name, std::unique_ptr<Transform> transform,
                                       Scene* scene, Transform* parent);
    void EndConstruction();
    Component& AttachComponent(std::unique_ptr<Component> component);
    void SetActiveSelfWithoutHooks(bool active) { _activeSelf = active; }

private:
    friend class Transform;
    friend class Scene;
    friend struct LifecycleAccess;
    SceneObject() = default;

    template <class F>
    void VisitPreorder(bool includeInactive, F&& visit) const;
    static std::uint64_t& HierarchyCounter() {
        static std::uint64_t counter = 1;
        return counter;
    }
    static std::uint64_t& TagCounter() {
        static std::uint64_t counter = 1;
        return counter;
    }
    static std::uint64_t& UiTreeCounter() {
        static std::uint64_t counter = 1;
        return counter;
    }
    // A change of this object's place in the tree (or of its activity): counted for the
    // UI's layout when the object is a UI object.
    void UiTreeChanged();
    void ComponentsChanged() {
        ++_componentsVersion;
        ++HierarchyCounter();
        UiTreeChanged();
    }

    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _hooksDeferred = false;  // under construction: lifecycle hooks wait
    bool _destroying = false;
    Scene* _scene = nullptr;
    std::size_t _sceneSlot = 0;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::uint32_t _componentsVersion = 0;
};

// ---- Template definitions

template <class T>
SceneObject& SceneObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, T>);
    SceneObject& object = CreateDeferred(std::move(name), std::make_unique<T>(), nullptr, parent);
    object.EndConstruction();
    return object;
}

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component types");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform");
    auto component = detail::MakeComponent<T>(std::forward<A>(args)...);
    T& added = *component;
    AttachComponent(std::move(component));
    return added;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : _components) {
        if (!component || component->IsBeingDestroyed()) continue;
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
        if (!component || component->IsBeingDestroyed()) continue;
        if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return found;
}

template <class F>
void SceneObject::VisitPreorder(bool includeInactive, F&& visit) const {
    if (!includeInactive && !_activeInHierarchy) return;
    if (!visit(*this)) return;
    for (Transform* child : _transform->Children()) {
        if (child->Owner().IsBeingDestroyed()) continue;
        child->Owner().VisitPreorder(includeInactive, visit);
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* result = nullptr;
    VisitPreorder(includeInactive, [&](const SceneObject& object) {
        if (!result) result = object.GetComponent<T>();
        return result == nullptr;
    });
    return result;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitPreorder(includeInactive, [&](const SceneObject& object) {
        for (T* component : object.GetComponents<T>()) found.push_back(component);
        return true;
    });
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* at = _transform; at; at = at->Parent()) {
        const SceneObject& object = at->Owner();
        if (!includeInactive && !object.ActiveInHierarchy()) continue;
        if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return _owner->GetComponent<T>(); }
template <class T>
std::vector<T*> Component::GetComponents() const { return _owner->GetComponents<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine

#include "platform/scene/Scene.h"

namespace engine {

template <class T>
std::vector<T*> SceneObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (Scene* scene : Scenes::AllWithPersistent())
        for (SceneObject* root : scene->Roots())
            for (T* component : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(component);
    return found;
}

template <class T>
T* SceneObject::FindObjectOfType(bool includeInactive) {
    for (Scene* scene : Scenes::AllWithPersistent())
        for (SceneObject* root : scene->Roots())
            if (T* component = root->GetComponentInChildren<T>(includeInactive)) return component;
    return nullptr;
}

}  // namespace engine
