#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace engine {

Collider::~Collider() {
    // OnDisable has taken the collider out before destruction; this covers a collider
    // whose hooks never ran to the end.
    if (_body)
        if (PhysicsModule* module = PhysicsModule::Current()) module->World().Remove(*this);
}

RigidBody* Collider::AttachedRigidBody() const { return GetComponentInParent<RigidBody>(true); }

SceneObject& Collider::ContactReceiver() const {
    RigidBody* body = AttachedRigidBody();
    return body ? body->Owner() : Owner();
}

Vector3 Collider::WorldCenter() const { return GetTransform().TransformPoint(_center); }

Quaternion Collider::WorldRotation() const { return GetTransform().Rotation(); }

void Collider::OnEnable() {
    if (PhysicsModule* module = PhysicsModule::Current()) module->World().Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsModule* module = PhysicsModule::Current()) module->World().Remove(*this);
}

}  // namespace engine
