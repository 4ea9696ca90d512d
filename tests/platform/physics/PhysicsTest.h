#pragma once
// A headless test with functions that build small physics scenes: balls and crates with
// a recording probe on each, and a catcher that keeps what its hooks were given.

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Probe.h"

namespace physics_test {

// Keeps every contact it hears of, with the step time it came at.
class Catcher : public engine::Behaviour {
public:
    struct Trigger {
        engine::Ref<engine::Collider> other;
        float time;
    };
    std::vector<Trigger> triggers;
    std::vector<engine::Collision> collisions;

protected:
    void OnTriggerContact(engine::Collider& other) override { triggers.push_back({&other, engine::Time::Now()}); }
    void OnCollisionContact(const engine::Collision& collision) override { collisions.push_back(collision); }
};

// Moves its object by `step` in each OnPhysicsStep.
class Mover : public engine::Behaviour {
public:
    engine::Vector3 step{0.0f};

protected:
    void OnPhysicsStep() override { GetTransform().Translate(step, engine::Space::World); }
};

class PhysicsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        testing_support::Probe::Entries().clear();
    }

    // An object with a probe (and a rigid body unless `body` is false) at `position`.
    static engine::SceneObject& Thing(const std::string& name, engine::Vector3 position, bool body,
                                      engine::Transform* parent = nullptr) {
        auto& object = engine::SceneObject::Create(name, parent);
        object.GetTransform().SetPosition(position);
        if (body) object.AddComponent<engine::RigidBody>();
        object.AddComponent<testing_support::Probe>();
        return object;
    }
    static engine::SphereCollider& Ball(const std::string& name, engine::Vector3 position, float radius = 0.5f,
                                        bool body = true, engine::Transform* parent = nullptr) {
        auto& collider = Thing(name, position, body, parent).AddComponent<engine::SphereCollider>();
        collider.SetRadius(radius);
        return collider;
    }
    static engine::BoxCollider& Crate(const std::string& name, engine::Vector3 position,
                                      engine::Vector3 size = engine::Vector3(1.0f), bool body = false,
                                      engine::Transform* parent = nullptr) {
        auto& collider = Thing(name, position, body, parent).AddComponent<engine::BoxCollider>();
        collider.SetSize(size);
        return collider;
    }

    // The contact hooks a probe received, in order.
    static std::vector<std::string> Contacts(const std::string& probe) {
        std::vector<std::string> contacts;
        for (const std::string& hook : testing_support::Probe::HooksOf(probe))
            if (hook.find("Contact(") != std::string::npos) contacts.push_back(hook);
        return contacts;
    }
};

}  // namespace physics_test
