#pragma once
// Transform: position, rotation and scale of a scene object relative to its parent,
// and the parent/children links of the hierarchy. Every scene object has exactly one
// (a RectTransform for UI objects), created with the object.
//
// World values are kept, not walked up to the root at each read: a change of a local
// value (or of the parent) marks the transform and everything below it as changed, and
// the next read of a world value brings it up to date, parents first. A read of an
// unchanged transform is a load. WorldChangeCount() tells whoever follows a transform
// (colliders) whether its world values have changed since they last looked.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // ---- Local values (relative to the parent)
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);
    Vector3 LocalEulerAngles() const { return math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(math::Euler(degrees)); }

    // ---- World values
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(math::Euler(degrees)); }
    // The scale in world space, ignoring any shear from rotated, non-uniformly scaled parents.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Right() const { return Rotation() * math::Right(); }
    Vector3 Up() const { return Rotation() * math::Up(); }
    Vector3 Forward() const { return Rotation() * math::Forward(); }

    Matrix4 LocalMatrix() const;
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    // Grows each time the world values may have changed (a change here or above). Equal
    // counts mean equal world values.
    std::uint32_t WorldChangeCount() const { return _worldChanges; }
    // Whether this is the RectTransform of a UI object.
    bool IsRectTransform() const { return _isRect; }

    // Points and directions between this transform's space and world space.
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const;
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;

    void Translate(Vector3 offset, Space relativeTo = Space::Self);
    // Rotates by euler degrees, about the local axes (Self) or the world axes (World).
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    // Rotates position and orientation by `degrees` about the world `axis` through `point`.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    // ---- Hierarchy
    Transform* Parent() const { return _parent; }
    // Reparents (null: to the scene's root). With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are kept. A parent in
    // another scene moves the object into that scene. Activity follows the new parent.
    // An object that is being destroyed keeps its parent (the call logs an error); an
    // object that becomes the child of one that is being destroyed goes with it.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

protected:
    struct RectKind {};
    explicit Transform(RectKind) : _isRect(true) {}
    // Lets RectTransform keep its layout in step with moves.
    virtual void OnTransformChanged() {}

private:
    friend class SceneObject;
    friend struct LifecycleAccess;
    friend class MotionHistory;
    // Sets the local values as given, without normalising (the drawing poses and their
    // exact restore, platform/scene/MotionHistory.h).
    void SetLocalPoseExactly(Vector3 position, Quaternion rotation, Vector3 scale);
    // Marks the world values of this transform and its descendants out of date.
    void WorldChanged();
    // Brings the world values up to date (parents first).
    void UpdateWorld() const;

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    // The world values as of the last UpdateWorld; out of date while _worldStale. A stale
    // transform's descendants are all stale too, which lets WorldChanged stop early.
    mutable Matrix4 _world{1.0f};
    mutable Quaternion _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 _lossyScale{1.0f};
    mutable bool _worldStale = true;
    bool _isRect = false;
    std::uint32_t _worldChanges = 0;
    // Motion between physics steps (MotionHistory): the last step that moved this, and
    // its place in the list of eased transforms (-1: not in it).
    std::uint32_t _motionStep = 0;
    std::int32_t _motionSlot = -1;
    // The last place in the world given to SetPosition and the local position it came to,
    // under which parent and at which of its change counts (objects bent each physics step
    // behind the camera are put at the same place again and again).
    Vector3 _placedAt{0.0f};
    Vector3 _placedLocal{0.0f};
    const Transform* _placedUnder = nullptr;
    std::uint32_t _placedUnderChanges = 0;
};

}  // namespace engine
