#pragma once
// Cloning: a copy of an object and its descendants, with their components and every
// field listed in DescribeFields. References that point inside the copied hierarchy are
// remapped to the copies; references that point outside are kept.
//
// The clone keeps the original's activity: a clone of an inactive template is inactive
// and gets no OnCreate until it is activated. An active clone gets OnCreate and
// OnEnable before Clone returns. Changing a template changes later clones.
//
//   SceneObject& tile = Clone(templateObject, &GetTransform());        // local values kept
//   Coin& coin = Clone(*_coinTemplate, spot.Position(), spot.Rotation(), &root);
//
// With a parent the clone keeps the original's local position, rotation and scale under
// it; without one it becomes a root of the active scene at the original's world position
// and rotation. Every component must be of a registered type (TypeRegistry.h). The
// parent may not be the original or one of its descendants (InvalidOperationError).

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace engine {

class SceneObject;
class Transform;

SceneObject& Clone(const SceneObject& original, Transform* parent = nullptr);
SceneObject& Clone(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// The same for the object of a component; returns the copy's corresponding component.
template <class T>
T& Clone(const T& original, Transform* parent = nullptr);
template <class T>
T& Clone(const T& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

namespace detail {
// Clones the object of `component` and returns the copy of `component`.
Object& CloneWithComponent(const Object& component, Transform* parent, const Vector3* position, const Quaternion* rotation);
}

}  // namespace engine

#include "platform/scene/SceneObject.h"

namespace engine {

template <class T>
T& Clone(const T& original, Transform* parent) {
    static_assert(std::is_base_of_v<Component, T>, "clone an object or one of its components");
    return dynamic_cast<T&>(detail::CloneWithComponent(original, parent, nullptr, nullptr));
}

template <class T>
T& Clone(const T& original, Vector3 position, Quaternion rotation, Transform* parent) {
    static_assert(std::is_base_of_v<Component, T>, "clone an object or one of its components");
    return dynamic_cast<T&>(detail::CloneWithComponent(original, parent, &position, &rotation));
}

}  // namespace engine
