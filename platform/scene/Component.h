#pragma once
// Component: a part of a scene object. Behaviour (Behaviour.h) adds the lifecycle hooks.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Object.h"

namespace engine {

class SceneObject;
class Transform;
class Behaviour;

// The hooks that the frame loop calls on every behaviour each frame or step, as bits. A
// pass skips the behaviours whose type leaves its hook as the empty one of Behaviour, so
// that it touches only those with work to do.
enum FrameHook : std::uint8_t {
    kHookPhysicsStep = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kEveryFrameHook = kHookPhysicsStep | kHookUpdate | kHookLateUpdate,
};

namespace detail {
// Whether the type's hook is Behaviour's own: its address is then a member of Behaviour.
// Looked at from a class derived from T, which may name T's protected hooks, or for a
// final T, which has none, as a friend of Behaviour, which may name Behaviour's; when the
// hook cannot be named (declared private or protected in a final T) it counts as
// overridden.
template <class T, bool = std::is_final_v<T>>
struct FrameHooksOf {
    using Empty = void (Behaviour::*)();
    static constexpr bool physicsStepEmpty = requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), Empty>; };
    static constexpr bool updateEmpty = requires { requires std::is_same_v<decltype(&T::OnUpdate), Empty>; };
    static constexpr bool lateUpdateEmpty = requires { requires std::is_same_v<decltype(&T::OnLateUpdate), Empty>; };
    static constexpr std::uint8_t value = (physicsStepEmpty ? 0 : kHookPhysicsStep) | (updateEmpty ? 0 : kHookUpdate) |
                                          (lateUpdateEmpty ? 0 : kHookLateUpdate);
};
template <class T>
struct FrameHooksOf<T, false> : T {
    using Empty = void (Behaviour::*)();
    static constexpr bool physicsStepEmpty = requires { requires std::is_same_v<decltype(&FrameHooksOf::OnPhysicsStep), Empty>; };
    static constexpr bool updateEmpty = requires { requires std::is_same_v<decltype(&FrameHooksOf::OnUpdate), Empty>; };
    static constexpr bool lateUpdateEmpty = requires { requires std::is_same_v<decltype(&FrameHooksOf::OnLateUpdate), Empty>; };
    static constexpr std::uint8_t value = (physicsStepEmpty ? 0 : kHookPhysicsStep) | (updateEmpty ? 0 : kHookUpdate) |
                                          (lateUpdateEmpty ? 0 : kHookLateUpdate);
};

// Makes a component of type T that knows which frame hooks its type has.
template <class T, class... A>
std::unique_ptr<T> MakeComponent(A&&... args);
}  // namespace detail

class Component : public Object {
public:
    ~Component() override;

    // The scene object this component belongs to (valid for the component's whole life).
    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const { return *_transform; }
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
    template <class T, class... A>
    friend std::unique_ptr<T> detail::MakeComponent(A&&... args);
    SceneObject* _owner = nullptr;
    Transform* _transform = nullptr;  // the owner's, kept here: read by most hooks
    std::uint8_t _frameHooks = kEveryFrameHook;  // a behaviour's hooks (FrameHook bits)
    bool _created = false;     // OnCreate has run (behaviours) / the component went live once
    bool _destroying = false;
};

namespace detail {
template <class T, class... A>
std::unique_ptr<T> MakeComponent(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    component->_frameHooks = FrameHooksOf<T>::value;
    return component;
}
}  // namespace detail

}  // namespace engine
