/*
 * Runs detection once per physics step and turns each new contact into hook calls on both sides.
 * The world fills one list of begins, and each entry is delivered twice with the roles swapped.
 * The module also holds the process-wide current pointer through which colliders join and leave
 * the world.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/Errors.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace engine {
namespace {

PhysicsModule*& CurrentModule() {
    static PhysicsModule* current = nullptr;
    return current;
}

// What one side learns about the other; normals turned to point toward `self`.
Collision CollisionWith(Collider& other, const ContactBegin& begin, bool selfIsFirst) {
    Collision collision;
    collision.collider = &other;
    collision.sceneObject = &other.ContactReceiver();
    collision.rigidBody = other.AttachedRigidBody();
    collision.contacts = begin.contacts;
    // Gathered normals point from the second collider toward the first, so the second side gets
    // them negated: (0, 1, 0) becomes (0, -1, 0).
    if (!selfIsFirst)
        for (ContactPoint& contact : collision.contacts) contact.normal = -contact.normal;
    return collision;
}

}  // namespace

PhysicsModule::PhysicsModule() : _world(std::make_unique<PhysicsWorld>()) {
    if (CurrentModule()) throw InvalidOperationError("The physics module is installed already.");
    CurrentModule() = this;
}

PhysicsModule::~PhysicsModule() {
    _world.reset();  // colliders that still exist let go of their bodies
    if (CurrentModule() == this) CurrentModule() = nullptr;
}

PhysicsModule* PhysicsModule::Current() { return CurrentModule(); }

PhysicsModule& InstallPhysics(Engine& engine) {
    PhysicsModule& module = engine.AddModule(std::make_unique<PhysicsModule>());
    // Colliders enabled before the module existed found no current module to join, so they are
    // added here. Add ignores one that already has a body.
    for (Collider* collider : SceneObject::FindObjectsOfType<Collider>())
        if (collider->IsActiveAndEnabled()) module.World().Add(*collider);
    return module;
}

void PhysicsModule::AfterPhysicsStep() {
    _world->Detect(_begins);
    for (const ContactBegin& begin : _begins) Dispatch(begin);
    _begins.clear();
}

void PhysicsModule::Dispatch(const ContactBegin& begin) {
    Deliver(begin, begin.first, begin.second, true);
    Deliver(begin, begin.second, begin.first, false);
}

void PhysicsModule::Deliver(const ContactBegin& begin, const Ref<Collider>& self, const Ref<Collider>& other,
                            bool selfIsFirst) {
    if (!self || !other) return;
    // The receivers are gathered before any hook runs, because a hook may change the component
    // list being walked.
    _receivers.clear();
    for (const auto& component : self->ContactReceiver().Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) _receivers.emplace_back(behaviour);

    // Stays empty for a trigger pair; otherwise it is built once and shared by this side's
    // receivers.
    Collision collision;
    if (!begin.trigger) collision = CollisionWith(*other, begin, selfIsFirst);
    for (const Ref<Behaviour>& receiver : _receivers) {
        if (!self || !other) return;  // an earlier hook destroyed one of the pair
        Behaviour* behaviour = receiver.Get();
        // Skips this behaviour alone; the remaining receivers still get their call.
        if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
        if (begin.trigger)
            LifecycleAccess::OnTriggerContact(*behaviour, *other);
        else
            LifecycleAccess::OnCollisionContact(*behaviour, collision);
    }
}

}  // namespace engine
