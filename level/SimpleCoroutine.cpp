/*
 * Runs timed work as coroutines that step once per frame or wait out a delay, then call a
 * completion callback. The instance forms hold no timing logic: they pass the caller's callback
 * through Finisher and start the matching static routine, so its normal end leads into
 * FinishAndDestroy. Vector and rotation moves are reduced to a number moving from 0 to 1, which
 * their report turns back into a position or rotation. Stopping by hand takes the same finish
 * path, but without the caller's callbacks.
 */
#include "level/SimpleCoroutine.h"

#include <cmath>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

using engine::NextFrame;
using engine::Routine;
using engine::Time;

ENGINE_REGISTER_COMPONENT(SimpleCoroutine, "SimpleCoroutine");

namespace {

// Lets callers pass an empty callback; calling an empty std::function directly would throw.
void Call(const SimpleCoroutine::Action& action) {
    if (action) action();
}

template <class T>
void Tell(const SimpleCoroutine::Report<T>& report, T value) {
    if (report) report(value);
}

// The core move's end test: the value has arrived on the far side of `start`.
bool Arrived(float start, float end, float current) {
    // The direction comes from start and end, so a move from 5 to 2 arrives at 2 or below. With
    // start equal to end it is never true, which is why the moves handle that case before their
    // loop.
    return (start < end && current >= end) || (start > end && current <= end);
}

// One step of at most `step` from `current` toward `target`, landing on it when within reach.
float StepToward(float current, float target, float step) { return engine::math::MoveTowards(current, target, step); }

// The shortest signed angle in degrees from `current` to `end`, in (-180, 180].
float ShortestAngle(float current, float end) {
    float difference = end - current;
    // Wraps the difference into one turn, then takes the short way: 350 to 10 gives -340, wrapped
    // to 20, while 10 to 350 gives 340, turned into -20. The clamp catches rounding at the edges,
    // and exactly 180 stays positive.
    float r = std::clamp(difference - 360.0f * std::floor(difference / 360.0f), 0.0f, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

}  // namespace

// ---- Creation and the finish procedure

SimpleCoroutine& SimpleCoroutine::Create(engine::SceneObject* go, bool autoDestruct) {
    // A destroyed object is treated like none, so the component gets a host of its own.
    bool mine = go == nullptr || !go->IsAlive();
    engine::SceneObject& host = mine ? engine::SceneObject::Create("SimpleCoroutine") : *go;
    auto& component = host.AddComponent<SimpleCoroutine>();
    // Decides later whether finishing removes the whole host or just this component.
    component._isMineObject = mine;
    component._autoDestruct = autoDestruct;
    return component;
}

void SimpleCoroutine::FinishAndDestroy(const Action& callback) {
    Call(callback);
    // These checks follow the callback because it may itself change AutoDestruct or destroy the
    // component.
    if (!_autoDestruct || !IsAlive() || IsBeingDestroyed()) return;
    // Destroying the component stops its other routines too.
    if (_isMineObject) engine::DestroyImmediate(Owner());
    else engine::DestroyImmediate(*this);
}

SimpleCoroutine::Action SimpleCoroutine::Finisher(Action callback) {
    // The reference is tested when the routine ends: if the component is gone by then, the
    // caller's callback still runs, but nothing is removed.
    engine::Ref<SimpleCoroutine> self(this);
    return [self, callback = std::move(callback)] {
        if (self) self->FinishAndDestroy(callback);
        else Call(callback);
    };
}

void SimpleCoroutine::StopCoroutineManually() {
    // Stopped routines never reach their end, so their completion callbacks do not run.
    StopAllRoutines();
    FinishAndDestroy(nullptr);
}

// ---- Static forms

Routine SimpleCoroutine::CallCoroutineForEveryFrameEnumerator(Condition terminateFunc, Action frameFunction,
                                                              Action onFinished) {
    // This stands inside the coroutine body, so the exception comes when the routine runs, not
    // when it is built.
    if (!terminateFunc) throw engine::InvalidOperationError("Terminate Action important to Call this Coroutine");
    for (;;) {
        // Tested before the frame function: if it holds from the start, that function is never
        // called.
        if (terminateFunc()) {
            Call(onFinished);
            co_return;
        }
        Call(frameFunction);
        co_await NextFrame();
    }
}

Routine SimpleCoroutine::DelayEnumerator(float delay, Action onFinished) {
    co_await engine::WaitSeconds(delay);
    Call(onFinished);
}

Routine SimpleCoroutine::WaitUntilEnumerator(Condition condition, Action completed) {
    for (;;) {
        // The condition must not be empty. If it already holds, completion comes at once.
        if (condition()) {
            Call(completed);
            co_return;
        }
        co_await NextFrame();
    }
}

Routine SimpleCoroutine::LerpNormalizedEnumerator(Report<float> onCallOnFrame, Action onFinished, float lerpSpeed,
                                                  float startNormalized, float targetNormalized) {
    float current = startNormalized;
    for (;;) {
        // Each step closes a share t of the remaining gap, so the move slows as it nears the
        // target; the clamp keeps a long frame from overshooting it. From 0 toward 2 with t =
        // 0.25, the values are 0.5, 0.875 and 1.156, the last reported as 1.
        float t = engine::math::Clamp01(lerpSpeed * Time::DeltaTime());
        current += (targetNormalized - current) * t;
        // The end test is against 1, not against the target (see the header of the class).
        if (current >= 1.0f) {
            Tell(onCallOnFrame, 1.0f);
            Call(onFinished);
            co_return;
        }
        Tell(onCallOnFrame, current);
        co_await NextFrame();
    }
}

Routine SimpleCoroutine::CoroutineEnumerator(Routine coroutine, Action completed) {
    co_await coroutine;
    Call(completed);
}

Routine SimpleCoroutine::MergeSequence(std::vector<Routine> coroutines, Action completed, float delayBetween) {
    // This frame owns the routines, so they stay alive while each is awaited in turn.
    std::vector<Routine> sequence = std::move(coroutines);
    for (Routine& routine : sequence) {
        co_await routine;
        // Three routines with a delay of 0.5 add 1.5 seconds in all, and completion waits for the
        // last pause too.
        if (delayBetween > 0.0f) co_await engine::WaitSeconds(delayBetween);
    }
    Call(completed);
}

Routine SimpleCoroutine::MoveTowardsEnumerator(float start, float end, Report<float> onCallOnFrame, Action onFinished,
                                               SpeedFunction speed) {
    // Without a speed function the value moves 1 unit per second.
    if (!speed) speed = [](float) { return 1.0f; };
    // Equal ends complete at once without any report.
    if (start == end) {
        Call(onFinished);
        co_return;
    }
    float current = start;
    for (;;) {
        // The speed is asked at the value before the step, so it can vary along the way. From 0 to
        // 1 at speed 2 with frames of 0.25 s, the reports are 0.5 and 1, the first made at once.
        float step = speed(current) * Time::DeltaTime();
        current = StepToward(current, end, step);
        if (Arrived(start, end, current)) {
            Tell(onCallOnFrame, end);
            Call(onFinished);
            co_return;
        }
        Tell(onCallOnFrame, current);
        co_await NextFrame();
    }
}

Routine SimpleCoroutine::MoveTowardsEnumerator(float start, float end, Report<float> onCallOnFrame, Action onFinished,
                                               float speed) {
    // The explicit SpeedFunction selects the other overload; passing the plain number would call
    // this one again.
    co_await MoveTowardsEnumerator(start, end, std::move(onCallOnFrame), std::move(onFinished),
                                   SpeedFunction([speed](float) { return speed; }));
}

Routine SimpleCoroutine::MoveTowardsAngleEnumerator(float start, float end, Report<float> onCallOnFrame,
                                                    Action onFinished, float speed) {
    if (start == end) {
        Call(onFinished);
        co_return;
    }
    float current = start;
    for (;;) {
        float step = speed * Time::DeltaTime();
        float d = ShortestAngle(current, end);
        // The value may leave the 0 to 360 range on the short way round, so it is set to `end`
        // once the rest is less than a step. From 350 to 10 in steps of 8, the reports are 358,
        // 366 and 10; the raw number 366 would not pass the arrival test.
        if (-step < d && d < step) current = end;
        else current = StepToward(current, current + d, step);
        if (Arrived(start, end, current)) {
            Tell(onCallOnFrame, end);
            Call(onFinished);
            co_return;
        }
        Tell(onCallOnFrame, current);
        co_await NextFrame();
    }
}

// ---- Instance forms

void SimpleCoroutine::CallCoroutineForEveryFrame(Condition terminateFunc, Action frameFunction, Action onFinished) {
    // Finisher replaces the caller's callback here and in the forms below, which is what ties the
    // end of the routine to AutoDestruct.
    StartRoutine(CallCoroutineForEveryFrameEnumerator(std::move(terminateFunc), std::move(frameFunction),
                                                      Finisher(std::move(onFinished))));
}

void SimpleCoroutine::Delay(float delay, Action onFinished) {
    StartRoutine(DelayEnumerator(delay, Finisher(std::move(onFinished))));
}

void SimpleCoroutine::WaitUntil(Condition condition, Action action) {
    StartRoutine(WaitUntilEnumerator(std::move(condition), Finisher(std::move(action))));
}

void SimpleCoroutine::LerpNormalized(Report<float> onCallOnFrame, Action onFinished, float lerpSpeed,
                                     float startNormalized, float targetNormalized) {
    StartRoutine(LerpNormalizedEnumerator(std::move(onCallOnFrame), Finisher(std::move(onFinished)), lerpSpeed,
                                          startNormalized, targetNormalized));
}

void SimpleCoroutine::Coroutine(Routine coroutine, Action completed) {
    StartRoutine(CoroutineEnumerator(std::move(coroutine), Finisher(std::move(completed))));
}

void SimpleCoroutine::MoveTowards(float start, float end, Report<float> onCallOnFrame, Action onFinished,
                                  SpeedFunction speed) {
    StartRoutine(MoveTowardsEnumerator(start, end, std::move(onCallOnFrame), Finisher(std::move(onFinished)),
                                       std::move(speed)));
}

void SimpleCoroutine::MoveTowards(float start, float end, Report<float> onCallOnFrame, Action onFinished, float speed) {
    StartRoutine(MoveTowardsEnumerator(start, end, std::move(onCallOnFrame), Finisher(std::move(onFinished)), speed));
}

void SimpleCoroutine::MoveTowards(engine::Vector3 start, engine::Vector3 end, Report<engine::Vector3> onFrame,
                                  Action onFinished, float speed) {
    // A parameter n runs from 0 to 1 at the speed that covers the distance at `speed`
    // units per second; between two equal points it arrives on its first step.
    float distance = glm::distance(start, end);
    // A distance of 10 at speed 5 gives 0.5 per second, so n takes 2 seconds to reach 1.
    float normalizedSpeed = distance > 0.0f ? speed / distance : std::numeric_limits<float>::infinity();
    auto report = [onFrame = std::move(onFrame), start, end](float n) {
        if (onFrame) onFrame(start + (end - start) * engine::math::Clamp01(n));
    };
    SpeedFunction constant = [normalizedSpeed](float) { return normalizedSpeed; };
    if (distance <= 0.0f) {
        // An infinite speed times a frame time of 0 would not arrive; arrive now instead.
        report(1.0f);
        // Goes through Finisher as a started move would, so with AutoDestruct the component is
        // removed before this call returns.
        Finisher(std::move(onFinished))();
        return;
    }
    StartRoutine(MoveTowardsEnumerator(0.0f, 1.0f, std::move(report), Finisher(std::move(onFinished)), constant));
}

void SimpleCoroutine::MoveTowards(engine::Quaternion start, engine::Quaternion end, Report<engine::Quaternion> onFrame,
                                  Action onFinished, float normalizedSpeed) {
    auto report = [onFrame = std::move(onFrame), start, end](float n) {
        // n needs no clamp here, since the core move keeps it between 0 and 1. The speed is a
        // share of the whole turn per second: 2 takes half a second whatever the angle.
        if (onFrame) onFrame(engine::math::Lerp(start, end, n));
    };
    StartRoutine(MoveTowardsEnumerator(0.0f, 1.0f, std::move(report), Finisher(std::move(onFinished)), normalizedSpeed));
}

void SimpleCoroutine::MoveTowardsAngle(float start, float end, Report<float> onCallOnFrame, Action onFinished,
                                       float speed) {
    // Angles need their own routine because the plain move would go from 350 down to 10 the long
    // way.
    StartRoutine(MoveTowardsAngleEnumerator(start, end, std::move(onCallOnFrame), Finisher(std::move(onFinished)), speed));
}
