/*
 * Forwards routines and delayed calls to the shared Scheduler under this behaviour's Id(), which
 * is how the stop, cancel and count methods find this behaviour's own entries again.
 */
#include "platform/scene/Behaviour.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again returns here, so the hooks are not run twice.
    if (_enabled == enabled) return;
    _enabled = enabled;
    LifecycleAccess::Sync(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Tests the object's activity but not _enabled, so a disabled behaviour on an active object
    // can still start routines.
    if (!IsAlive() || IsBeingDestroyed() || !Owner().ActiveInHierarchy()) {
        Log::Error("A routine could not be started because the object '{0}' is inactive or destroyed.", Name());
        return {};
    }
    return Scheduler::Get().Start(Id(), std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    // The empty handle from a refused StartRoutine is ignored here.
    if (handle) Scheduler::Get().Stop(handle);
}

void Behaviour::StopAllRoutines() { Scheduler::Get().StopAll(Id()); }

int Behaviour::RunningRoutineCount() const { return Scheduler::Get().RunningCount(Id()); }

void Behaviour::Invoke(std::function<void()> call, float seconds) {
    // Comes before the destruction test, so NaN throws even when the call would be dropped.
    const double delay = CheckedDuration(seconds, "Invoke");
    if (!IsAlive() || IsBeingDestroyed()) return;
    Scheduler::Get().ScheduleCall(Id(), std::move(call), delay);
}

void Behaviour::CancelInvokes() { Scheduler::Get().CancelCalls(Id()); }

bool Behaviour::IsInvoking() const { return Scheduler::Get().HasCalls(Id()); }

}  // namespace engine
