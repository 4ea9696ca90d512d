#pragma once
// Behaviour: a component with an enabled flag, lifecycle hooks, routines and
// scheduled calls. Hooks run only while the behaviour is enabled and its scene object
// is active in the hierarchy (OnCreate: once, on first activation, enabled or not).
// The frame order is listed in platform/loop/Engine.h.

#include <functional>

#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

namespace engine {

class Collider;
struct Collision;
class DebugGui;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return _enabled; }
    // Switching the flag runs OnEnable/OnDisable before it returns (when the object is active).
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const { return _live; }

    // Runs the routine's first step inside this call, then resumes it once per frame.
    // Routines stop when the object is deactivated, when this behaviour is destroyed, or
    // on StopRoutine/StopAllRoutines; disabling the behaviour alone does not stop them.
    // Starting a routine on an inactive object logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    int RunningRoutineCount() const;

    // Calls `call` after `seconds` of game time. Unlike a routine it still runs when the
    // object was deactivated meanwhile; only destroying this behaviour (or CancelInvokes)
    // cancels it. A negative time is 0 (the next frame); NaN throws ArgumentOutOfRangeError.
    void Invoke(std::function<void()> call, float seconds);
    void CancelInvokes();
    bool IsInvoking() const;

protected:
    Behaviour() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerContact(Collider& /*other*/) {}
    virtual void OnCollisionContact(const Collision& /*collision*/) {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDebugGui(DebugGui& /*gui*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

private:
    friend struct LifecycleAccess;
    template <class, bool>
    friend struct detail::FrameHooksOf;  // tells a final type's empty hooks from its own
    bool _enabled = true;
    bool _live = false;       // OnEnable has run and OnDisable has not run since
    bool _started = false;    // OnStart has run
    bool _startQueued = false;
    int _registryIndex = -1;  // slot in the frame loop's behaviour list
};

}  // namespace engine
