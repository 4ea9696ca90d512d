#pragma once
// Collider: the shape of a scene object for contact detection (SphereCollider and
// BoxCollider are the shapes). A collider takes part while it is enabled on an object
// that is active in the hierarchy; disabling or destroying it takes it out at once, and
// taking part again later counts as a new contact with whatever it then touches.
//
// Each physics step, after every OnPhysicsStep, the collider follows its object's world
// transform, scale included (platform/physics/PhysicsModule.h has the step). `center` is
// in the object's local space, so it moves, turns and scales with the object.
//
// The attached rigid body is the nearest RigidBody on the collider's object or its
// parents. Contact hooks go to the behaviours on the object of that body, or on the
// collider's own object when there is none; a pair reports only when at least one of
// its colliders has a body, and two colliders of the same body never touch each other.
//
// In a scene file: { "type": "SphereCollider", "isTrigger": true, "center": [0, 0.5, 0], "radius": 0.5 }

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
struct PhysicsBody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    template <class T>
    static void DescribeFields(FieldList<T>& f) {
        f.Add("isTrigger", &Collider::_isTrigger);
        f.Add("center", &Collider::_center);
    }

    // A trigger reports OnTriggerContact instead of OnCollisionContact, to both sides.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }
    // The shape's centre in the object's local space.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { _center = center; }

    // The nearest RigidBody on this object or its parents, or null.
    RigidBody* AttachedRigidBody() const;
    // The object that receives this collider's contact hooks: the attached body's
    // object, else the collider's own.
    SceneObject& ContactReceiver() const;

    // The shape's centre and orientation in the world now.
    Vector3 WorldCenter() const;
    Quaternion WorldRotation() const;

protected:
    // Final, so that a shape cannot forget to join and leave the physics world.
    void OnEnable() final;
    void OnDisable() final;

private:
    // The shapes are the only colliders: the physics world knows how to build each.
    friend class SphereCollider;
    friend class BoxCollider;
    friend class PhysicsWorld;
    Collider() = default;

    bool _isTrigger = false;
    Vector3 _center{0.0f};
    PhysicsBody* _body = nullptr;  // owned by the physics world while taking part
};

}  // namespace engine
