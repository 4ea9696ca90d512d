#pragma once
// SimpleCoroutine: timed routines for any component: delays, waiting for a condition,
// per-frame calls, constant-speed and eased moves of numbers, vectors, rotations and
// angles, and sequences.
//
// Every operation comes twice. The static form (...Enumerator, MergeSequence) returns a
// routine without running it; the caller runs it, usually nested in a routine of its own
// (`co_await SimpleCoroutine::MoveTowardsEnumerator(...)`), and the routine calls the
// caller's completion callback itself when it ends. The instance form starts the routine
// on this component; when it ends, the finish procedure calls the caller's callback and,
// with AutoDestruct, removes the component (or the object that Create made for it).
//
// "At once" means inside the call that starts the routine, before any frame passes. All
// times are game time: frame time and waits follow the time scale.

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"

class SimpleCoroutine : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;
    template <class T>
    using Report = std::function<void(T)>;
    using SpeedFunction = std::function<float(float current)>;  // units per second at `current`

    // Adds a SimpleCoroutine to `go`, or (no object) to a new object named "SimpleCoroutine"
    // that it then owns.
    static SimpleCoroutine& Create(engine::SceneObject* go, bool autoDestruct);

    bool IsMineObject() const { return _isMineObject; }
    bool AutoDestruct() const { return _autoDestruct; }
    void SetAutoDestruct(bool autoDestruct) { _autoDestruct = autoDestruct; }

    // Stops every routine of this component, then runs the finish procedure without a callback.
    void StopCoroutineManually();

    // ---- Instance forms (the routine starts on this component)
    void CallCoroutineForEveryFrame(Condition terminateFunc, Action frameFunction, Action onFinished);
    void Delay(float delay, Action onFinished);
    void WaitUntil(Condition condition, Action action);
    void LerpNormalized(Report<float> onCallOnFrame, Action onFinished, float lerpSpeed, float startNormalized,
                        float targetNormalized);
    void Coroutine(engine::Routine coroutine, Action completed);
    void MoveTowards(float start, float end, Report<float> onCallOnFrame, Action onFinished, SpeedFunction speed);
    void MoveTowards(float start, float end, Report<float> onCallOnFrame, Action onFinished, float speed);
    void MoveTowards(engine::Vector3 start, engine::Vector3 end, Report<engine::Vector3> onFrame, Action onFinished,
                     float speed);
    void MoveTowards(engine::Quaternion start, engine::Quaternion end, Report<engine::Quaternion> onFrame,
                     Action onFinished, float normalizedSpeed);
    void MoveTowardsAngle(float start, float end, Report<float> onCallOnFrame, Action onFinished, float speed);

    // ---- Static forms (the caller runs the routine)
    static engine::Routine CallCoroutineForEveryFrameEnumerator(Condition terminateFunc, Action frameFunction,
                                                                Action onFinished);
    static engine::Routine DelayEnumerator(float delay, Action onFinished);
    static engine::Routine WaitUntilEnumerator(Condition condition, Action completed);
    static engine::Routine LerpNormalizedEnumerator(Report<float> onCallOnFrame, Action onFinished, float lerpSpeed,
                                                    float startNormalized, float targetNormalized);
    static engine::Routine CoroutineEnumerator(engine::Routine coroutine, Action completed);
    // Runs the routines one after another, each to its end; after each (the last too) waits
    // `delayBetween` seconds when that is above 0; then completes.
    static engine::Routine MergeSequence(std::vector<engine::Routine> coroutines, Action completed, float delayBetween);
    // The core move: `current` goes from start to end at speed(current) units per second.
    static engine::Routine MoveTowardsEnumerator(float start, float end, Report<float> onCallOnFrame, Action onFinished,
                                                 SpeedFunction speed);
    static engine::Routine MoveTowardsEnumerator(float start, float end, Report<float> onCallOnFrame, Action onFinished,
                                                 float speed);
    static engine::Routine MoveTowardsAngleEnumerator(float start, float end, Report<float> onCallOnFrame,
                                                      Action onFinished, float speed);

private:
    // Calls `callback` (if given), then with AutoDestruct removes the object Create made,
    // or else this component alone. Runs once per instance-form routine.
    void FinishAndDestroy(const Action& callback);
    Action Finisher(Action callback);

    bool _isMineObject = false;
    bool _autoDestruct = false;
};
