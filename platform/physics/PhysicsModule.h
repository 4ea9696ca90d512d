#pragma once
// PhysicsModule: contact detection in the frame loop (platform/loop/Engine.h). Inside
// each fixed physics step, after every OnPhysicsStep:
//
//   1. every collider that takes part follows its object (position, rotation, scale)
//   2. Bullet finds the pairs that touch
//   3. the pairs that began touching in this step are gathered into a list
//   4. for each pair in that list, in the order its colliders joined the world: both
//      sides hear of it, the earlier collider's side first. If either collider is a
//      trigger, the behaviours of each side's receiving object get OnTriggerContact
//      with the other collider; otherwise OnCollisionContact with a Collision about
//      the other side (Collider.h says which object receives).
//
// A pair reports once when it begins touching, not again while it stays in contact,
// and again after it separated and touches anew. Hooks run inside the physics step:
// Time::Now() is that step's time, and a frame with several steps reports each step's
// contacts in that step. A time scale of 0 runs no step and so reports nothing.
//
// Hooks may move, create, disable or destroy anything: the list was gathered before the
// first hook runs, so Bullet is never disturbed mid-query, and before each call the
// two colliders and the receiving behaviour are checked again. A call is skipped when
// either collider has been destroyed, or the behaviour is no longer active and enabled.
// Moves take effect at the next step. Errors that escape a hook are logged with the
// object and the hook, and the dispatch goes on.
//
// InstallPhysics(engine) adds the module; the game program and the headless test
// fixture do so. Without it colliders are inert.

#include <memory>
#include <vector>

#include "platform/loop/EngineModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Ref.h"

namespace engine {

class Behaviour;
class Engine;

class PhysicsModule final : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    // The installed module of the running engine, or null.
    static PhysicsModule* Current();

    void AfterPhysicsStep() override;
    bool DrawsScene() const override { return false; }

    PhysicsWorld& World() { return *_world; }
    // The number of colliders taking part now.
    int ColliderCount() const { return _world->BodyCount(); }

private:
    void Dispatch(const ContactBegin& begin);
    void Deliver(const ContactBegin& begin, const Ref<Collider>& self, const Ref<Collider>& other, bool selfIsFirst);

    std::unique_ptr<PhysicsWorld> _world;
    std::vector<ContactBegin> _begins;       // reused each step
    std::vector<Ref<Behaviour>> _receivers;  // reused for each side
};

// Adds the physics module to an engine and lets the colliders that already exist take part.
PhysicsModule& InstallPhysics(Engine& engine);

}  // namespace engine
