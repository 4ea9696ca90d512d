#pragma once
// A behaviour that records every hook it receives ("name.OnEnable"), in order, into a
// shared journal, and can run a test's code inside any hook.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Probe : public engine::Behaviour {
public:
    static Journal& Entries();
    // The same journal entries without the frame-phase part, filtered to one probe.
    static std::vector<std::string> HooksOf(const std::string& probeName);

    std::string label;              // defaults to the object's name
    bool recordPhase = false;       // add "@Phase" to each entry
    std::map<std::string, std::function<void(Probe&)>> actions;  // hook name -> code

protected:
    void OnCreate() override { Record("OnCreate"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnStart() override { Record("OnStart"); }
    void OnPhysicsStep() override { Record("OnPhysicsStep"); }
    // Recorded with the other side's object: "OnTriggerContact(Coin)".
    void OnTriggerContact(engine::Collider& other) override;
    void OnCollisionContact(const engine::Collision& collision) override;
    void OnUpdate() override { Record("OnUpdate"); }
    void OnLateUpdate() override { Record("OnLateUpdate"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const std::string& hook);
};

}  // namespace testing_support
