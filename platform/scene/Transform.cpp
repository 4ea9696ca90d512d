/*
 * Turns writes of pose and parent into stored local values, and works out world values from them
 * on demand. World-space writes are converted into the parent's space and end in the local
 * setters, which tell MotionHistory first, store the value, mark the subtree stale and then call
 * OnTransformChanged. World reads of a transform with a parent go through UpdateWorld, while a
 * root answers from its local values. Changes of parent or sibling order edit the parent's child
 * list or the scene's roots, then raise the SceneObject counters that caches compare.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/scene/MotionHistory.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace engine {
namespace {

// Stricter than ==: 0.0 and -0.0 count as different, while a NaN matches a NaN of the same bits.
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool IsIdentity(Quaternion q) { return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f; }

// Zero is excluded because a rotation may change its sign, and infinity because infinity times
// zero gives NaN.
bool FiniteAndNotZero(Vector3 v) {
    auto fine = [](float f) { return f != 0.0f && std::isfinite(f); };
    return fine(v.x) && fine(v.y) && fine(v.z);
}

}  // namespace

Transform::~Transform() { MotionHistory::Forget(*this); }

// ---- Local values

void Transform::SetLocalPosition(Vector3 position) {
    // Called before the write, while the old values are still in place, and also for a write that
    // turns out to change nothing.
    MotionHistory::BeforeChange(*this);
    // The same value, bit for bit, moves nothing (the bent objects behind the camera are
    // put back where they stand each step): what follows this transform is not told.
    // A RectTransform hears of every write, which it may adopt as its anchored position.
    if (!_isRect && SameBits(position, _localPosition)) return;
    _localPosition = position;
    // Marked stale before the hook, so an override that reads world values gets the new ones.
    WorldChanged();
    OnTransformChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    MotionHistory::BeforeChange(*this);
    // Callers such as SetRotation pass plain products, so the unit length is restored here.
    _localRotation = glm::normalize(rotation);
    WorldChanged();
    OnTransformChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
    MotionHistory::BeforeChange(*this);
    _localScale = scale;
    WorldChanged();
    OnTransformChanged();
}

// Unlike the setters above, this does not call MotionHistory::BeforeChange, and it marks the
// subtree once for all three values.
void Transform::SetLocalPoseExactly(Vector3 position, Quaternion rotation, Vector3 scale) {
    _localPosition = position;
    _localRotation = rotation;
    _localScale = scale;
    WorldChanged();
    OnTransformChanged();
}

// ---- Kept world values

void Transform::WorldChanged() {
    // Counts even when already stale, but the early return then leaves the descendants' counts
    // alone: two moves without a read between add 2 here and 1 to a child. A count therefore
    // reveals every later change above only if it was taken after UpdateWorld.
    ++_worldChanges;
    if (_worldStale) return;  // and so is everything below
    _worldStale = true;
    for (Transform* child : _children) child->WorldChanged();
}

void Transform::UpdateWorld() const {
    if (!_worldStale) return;
    if (_parent) {
        // The parent goes first, so a transform that is up to date never has a stale ancestor;
        // WorldChanged's early return relies on this.
        _parent->UpdateWorld();
        _world = _parent->_world * LocalMatrix();
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        _lossyScale = _parent->_lossyScale * _localScale;
    } else {
        _world = LocalMatrix();
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _worldStale = false;
}

// Scale applies first, then rotation, then translation: with scale 2, no rotation and position (5,
// 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
Matrix4 Transform::LocalMatrix() const {
    Matrix4 m = glm::translate(Matrix4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

// The reference is to the kept matrix, which a later update overwrites; copy it to compare poses
// before and after a move.
const Matrix4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _world;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

// ---- World values

Vector3 Transform::Position() const {
    if (!_parent) return _localPosition;
    UpdateWorld();
    return Vector3(_world[3]);
}

void Transform::SetPosition(Vector3 position) {
    if (!_parent) return SetLocalPosition(position);
    // Up to date, the parent's change count grows with any later change of it or above it:
    // while it stands, the same place in the world is the same local position.
    _parent->UpdateWorld();
    const std::uint32_t parentChanges = _parent->_worldChanges;
    // A repeated call skips the walk up to the root in InverseTransformPoint.
    if (_placedUnder != _parent || parentChanges != _placedUnderChanges || !SameBits(position, _placedAt)) {
        _placedLocal = _parent->InverseTransformPoint(position);
        _placedAt = position;
        _placedUnder = _parent;
        _placedUnderChanges = parentChanges;
    }
    SetLocalPosition(_placedLocal);
}

Quaternion Transform::Rotation() const {
    if (!_parent) return _localRotation;
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    UpdateWorld();
    return _lossyScale;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    if (!_parent) return _localPosition + _localRotation * (localPoint * _localScale);
    UpdateWorld();
    return Vector3(_world * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    // The outermost ancestor is undone first, then each level down to this one. Under a root at
    // (10, 0, 0) with scale 2, world (14, 0, 0) becomes 4, then 2.
    Vector3 inParent = _parent ? _parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Vector3 offset = inParent - _localPosition;
    // Unrotated by no rotation at all, a point whose coordinates are finite and not zero
    // comes out as it went in, bit for bit: the turn's terms are all zeros.
    Vector3 unrotated = IsIdentity(_localRotation) && FiniteAndNotZero(offset) ? offset : glm::inverse(_localRotation) * offset;
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto divide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {divide(unrotated.x, _localScale.x), divide(unrotated.y, _localScale.y), divide(unrotated.z, _localScale.z)};
}

Vector3 Transform::TransformDirection(Vector3 localDirection) const { return Rotation() * localDirection; }

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

void Transform::Translate(Vector3 offset, Space relativeTo) {
    // Only rotation is applied to a Self offset, so an offset of length 1 moves the object one
    // world unit whatever its scale.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion turn = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(_localRotation * turn);
    else SetRotation(turn * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) SetLocalRotation(_localRotation * math::AngleAxis(degrees, axis));
    else SetRotation(math::AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = math::AngleAxis(degrees, axis);
    Vector3 position = Position();
    // The arm from the point to the object is turned: half a turn about the y axis through the
    // origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + turn * (position - point));
    SetRotation(turn * Rotation());
}

// ---- Hierarchy

Transform& Transform::Root() {
    Transform* at = this;
    while (at->_parent) at = at->_parent;
    return *at;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw ArgumentOutOfRangeError("Child index " + std::to_string(index) + " is out of range on '" + Name() + "'.");
    return *_children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // If this child lacks the rest of the path, the search goes on to later siblings of the
        // same name.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : std::vector<Transform*>{};
    if (_parent) {
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == this) return static_cast<int>(i);
        return 0;
    }
    const auto& roots = Owner().GetScene().Roots();
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == &Owner()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        auto& siblings = _parent->_children;
        // Removed first, so the index counts places among the others: moving A to 1 in A, B, C
        // gives B, A, C.
        std::erase(siblings, this);
        index = std::clamp(index, 0, static_cast<int>(siblings.size()));
        siblings.insert(siblings.begin() + index, this);
    } else {
        Scene& scene = Owner().GetScene();
        scene.RemoveRoot(Owner());
        scene.AddRoot(Owner(), index);
    }
    ++SceneObject::HierarchyCounter();  // the order of siblings is the order of a grid's cells
    Owner().UiTreeChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as its own child here, which also lets SetParent refuse to parent an object
// to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->_parent)
        if (at == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    SceneObject& owner = Owner();
    // The destroy of an object unlinks it from where it stood when the destroy began.
    if (owner.IsBeingDestroyed()) {
        Log::Error("'{0}' is being destroyed and cannot change its parent.", Name());
        return;
    }
    if (parent && !parent->IsAlive()) {
        Log::Error("'{0}' cannot become a child of '{1}', which has been destroyed.", Name(), parent->Name());
        return;
    }
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("'{0}' cannot become a child of its own descendant '{1}'.", Name(), parent->Name());
        return;
    }
    // Read while the old parent is still linked; afterwards these would give the pose under the
    // new one.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    // A new parent is a jump, even inside a physics step: the local values of the step
    // before mean another place now.
    _motionStep = 0;
    MotionHistory::Forget(*this);
    // Without this, a new parent at a freed parent's address with an equal change count could
    // match the old cached place.
    _placedUnder = nullptr;

    Scene& oldScene = owner.GetScene();
    if (_parent) std::erase(_parent->_children, this);
    else oldScene.RemoveRoot(owner);

    Scene& newScene = parent ? parent->Owner().GetScene() : oldScene;
    if (&newScene != &oldScene) Scene::MoveSubtree(owner, newScene);
    _parent = parent;
    // Needed even if the local values stay: the new parent may be stale, and then everything below
    // it must be too.
    WorldChanged();
    ++SceneObject::HierarchyCounter();
    owner.UiTreeChanged();
    if (parent) parent->_children.push_back(this);
    else newScene.AddRoot(owner);

    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
        // Under a parent scale of 2, a world scale of 6 becomes 3; where the parent's is 0, the
        // world value is kept.
        auto divide = [](float v, float s) { return s != 0.0f ? v / s : v; };
        _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
        _localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRotation) : worldRotation;
        _localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    }
    OnTransformChanged();
    // Comes last, so hooks run by the change of activity find the new parent and pose in place.
    LifecycleAccess::Propagate(owner);
}


}  // namespace engine
