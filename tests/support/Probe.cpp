/*
 * Writes hooks as "who.hook", or "who.hook@Phase", into one process-wide list and then runs the
 * test's action for that hook. Entries stay after their probe is gone, until a test clears the
 * list.
 */
#include "tests/support/Probe.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace testing_support {

Journal& Probe::Entries() {
    static Journal journal;
    return journal;
}

std::vector<std::string> Probe::HooksOf(const std::string& probeName) {
    std::vector<std::string> hooks;
    for (const auto& entry : Entries()) {
        // The first dot ends the probe's name, so a label with a dot in it can't be matched here.
        auto dot = entry.find('.');
        if (entry.substr(0, dot) != probeName) continue;
        std::string hook = entry.substr(dot + 1);
        hooks.push_back(hook.substr(0, hook.find('@')));
    }
    return hooks;
}

void Probe::OnTriggerContact(engine::Collider& other) { Record("OnTriggerContact(" + other.Name() + ")"); }

void Probe::OnCollisionContact(const engine::Collision& collision) {
    Record("OnCollisionContact(" + collision.collider->Name() + ")");
}

void Probe::Record(const std::string& hook) {
    std::string who = label.empty() ? Name() : label;
    std::string entry = who + "." + hook;
    if (recordPhase) entry += "@" + std::string(engine::FramePhaseName(engine::Engine::Current().Phase()));
    Entries().push_back(entry);
    // The key is the full hook text, arguments included: "OnTriggerContact(Coin)". The entry is
    // already written, so hooks that the action causes come after it.
    auto action = actions.find(hook);
    if (action != actions.end() && action->second) {
        auto run = action->second;  // the action may replace itself
        run(*this);
    }
}

}  // namespace testing_support
