/*
 * Holds one shared set of clocks, advanced once per frame by BeginTimeFrame and read through the
 * static Time functions. TakePhysicsSteps then turns the scaled time gathered so far into whole
 * fixed steps. While the physics flag is set, the time and delta readers switch to the fixed
 * clock.
 */
#include "platform/time/Time.h"

#include <cmath>

namespace engine {

namespace detail {
TimeState& TimeStateNow() {
    static TimeState state;
    return state;
}

void BeginTimeFrame(double unscaledSeconds) {
    TimeState& t = TimeStateNow();
    ++t.frameCount;
    t.unscaledDelta = unscaledSeconds;
    // Scaled time feeds the game clock and the physics accumulator: a frame of 0.02 s at scale 0.5
    // adds 0.01 s to both, but 0.02 s to the unscaled clock.
    t.delta = unscaledSeconds * static_cast<double>(t.scale);
    t.unscaledNow += t.unscaledDelta;
    t.now += t.delta;
    t.physicsAccumulator += t.delta;
}

int TakePhysicsSteps() {
    TimeState& t = TimeStateNow();
    // A step of zero or less would never drain the accumulator, and the loop would not end.
    if (t.fixedDelta <= 0.0) return 0;
    int steps = 0;
    // The remainder carries over: 0.05 s with steps of 0.02 gives 2 steps and leaves about 0.01 s
    // for the next frame.
    while (t.physicsAccumulator + Time::Tolerance >= t.fixedDelta) {
        t.physicsAccumulator -= t.fixedDelta;
        ++steps;
    }
    // A step taken within the tolerance can leave a tiny negative rest, which is dropped.
    if (t.physicsAccumulator < 0.0) t.physicsAccumulator = 0.0;
    return steps;
}

void ResetTime() { TimeStateNow() = TimeState{}; }
}  // namespace detail

using detail::TimeStateNow;

float Time::DeltaTime() {
    const auto& t = TimeStateNow();
    return static_cast<float>(t.inPhysicsStep ? t.fixedDelta : t.delta);
}
float Time::UnscaledDeltaTime() { return static_cast<float>(TimeStateNow().unscaledDelta); }
float Time::FixedDeltaTime() { return static_cast<float>(TimeStateNow().fixedDelta); }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN values leave the old step in place.
    if (seconds > 0.0f) TimeStateNow().fixedDelta = seconds;
}
float Time::Now() { return static_cast<float>(NowExact()); }
double Time::NowExact() {
    const auto& t = TimeStateNow();
    return t.inPhysicsStep ? t.fixedNow : t.now;
}
float Time::UnscaledNow() { return static_cast<float>(TimeStateNow().unscaledNow); }
float Time::TimeScale() { return TimeStateNow().scale; }
void Time::SetTimeScale(float scale) {
    // Negative, infinite and NaN scales become 0, which freezes scaled time.
    TimeStateNow().scale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}
int Time::FrameCount() { return TimeStateNow().frameCount; }
bool Time::InPhysicsStep() { return TimeStateNow().inPhysicsStep; }

}  // namespace engine
