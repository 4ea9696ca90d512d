#pragma once
// Collision: what OnCollisionContact tells one side of a pair of solid colliders that
// began touching, about the other side. It is built for the call, and its references
// read empty if an earlier hook of the same step destroyed what they point at.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vector3 point{0.0f};   // world position, midway between the two surfaces
    Vector3 normal{0.0f};  // unit direction from the other collider toward this one
    float separation = 0.0f;  // distance between the surfaces; negative while they overlap
};

struct Collision {
    Ref<Collider> collider;        // the other collider
    Ref<SceneObject> sceneObject;  // the object of the other's rigid body, else of the other collider
    Ref<RigidBody> rigidBody;      // the other's attached rigid body, or empty
    std::vector<ContactPoint> contacts;  // at least one
};

}  // namespace engine
