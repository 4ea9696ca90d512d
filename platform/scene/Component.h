#pragma once
// Component: a part of a scene object. Behaviour (Behaviour.h) adds the lifecycle hooks.

#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    // The scene object this component belongs to (valid for the component's whole life).
    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    // A component shares its scene object's name.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // True between the start of its destruction and the release of its memory.
    bool IsBeingDestroyed() const { return _destroying; }

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend struct LifecycleAccess;
    SceneObject* _owner = nullptr;
    bool _created = false;     // OnCreate has run (behaviours) / the component went live once
    bool _destroying = false;
};

}  // namespace engine
