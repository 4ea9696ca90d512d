/*
 * Keeps the game clocks in one shared TimeState. BeginTimeFrame advances them and adds the scaled
 * frame time to an accumulator, from which TakePhysicsSteps then takes whole fixed steps, so it
 * has to come second in a frame. While `inPhysicsStep` is set, DeltaTime and NowExact answer with
 * the fixed-step values.
 */
#include "platform/time/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace engine {

namespace detail {
TimeState& TimeStateNow() {
    static TimeState state;
    return state;
}

// With 0.016 s at scale 0.5, `now` and the accumulator grow by 0.008 and `unscaledNow` by 0.016. A
// long stall enters the clocks in full; only the physics backlog is cut later.
void BeginTimeFrame(double unscaledSeconds) {
    TimeState& t = TimeStateNow();
    ++t.frameCount;
    t.unscaledDelta = unscaledSeconds;
    t.delta = unscaledSeconds * static_cast<double>(t.scale);
    t.unscaledNow += t.unscaledDelta;
    t.now += t.delta;
    t.physicsAccumulator += t.delta;
}

std::int64_t TakePhysicsSteps() {
    TimeState& t = TimeStateNow();
    // A step of zero would never drain the accumulator and the loop below would not end.
    if (t.fixedDelta <= 0.0) return 0;
    // The limit is at least one step: with a fixed step of 1 s and a maximum of 1/3 s, the
    // accumulator would otherwise be cut before it ever reached a step.
    const double limit = std::max(t.maximumDelta, t.fixedDelta);
    if (t.physicsAccumulator > limit + Time::Tolerance) {
        if (!t.backlogDropReported) {
            Log::Warning("Physics fell {0:.3f} s behind in one frame; a frame works off at most {1:.3f} s of physics "
                         "steps and drops the rest (said once)",
                         t.physicsAccumulator, limit);
            t.backlogDropReported = true;
        }
        t.physicsAccumulator = limit;
    }
    std::int64_t steps = 0;
    // At a step of 0.02, 0.05 s gives two steps and leaves 0.01 for the next frame. The tolerance
    // lets 0.0199995 count as a full step; the tiny negative rest is then set to zero.
    while (t.physicsAccumulator + Time::Tolerance >= t.fixedDelta) {
        t.physicsAccumulator -= t.fixedDelta;
        ++steps;
    }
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
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(seconds >= MinFixedDeltaTime && seconds <= MaxFixedDeltaTime))
        throw ArgumentOutOfRangeError(fmt::format("Time::SetFixedDeltaTime: a fixed step is from {0} to {1} s, not {2}",
                                                  MinFixedDeltaTime, MaxFixedDeltaTime, seconds));
    TimeStateNow().fixedDelta = seconds;
}
float Time::MaximumDeltaTime() { return static_cast<float>(TimeStateNow().maximumDelta); }
void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds >= MinFixedDeltaTime && seconds <= MaxMaximumDeltaTime))
        throw ArgumentOutOfRangeError(fmt::format("Time::SetMaximumDeltaTime: the most a frame works off is from {0} to {1} s, not {2}",
                                                  MinFixedDeltaTime, MaxMaximumDeltaTime, seconds));
    TimeStateNow().maximumDelta = seconds;
}
float Time::Now() { return static_cast<float>(NowExact()); }
double Time::NowExact() {
    const auto& t = TimeStateNow();
    return t.inPhysicsStep ? t.fixedNow : t.now;
}
float Time::UnscaledNow() { return static_cast<float>(TimeStateNow().unscaledNow); }
float Time::TimeScale() { return TimeStateNow().scale; }
// Unlike the setters above, this one does not throw: a negative, infinite or NaN scale becomes 0
// and freezes scaled time.
void Time::SetTimeScale(float scale) {
    TimeStateNow().scale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}
int Time::FrameCount() { return TimeStateNow().frameCount; }
bool Time::InPhysicsStep() { return TimeStateNow().inPhysicsStep; }

// NaN must not reach a due time: compared with it, a wait would never be due, while a scheduled
// call would run in the next frame.
double CheckedDuration(float seconds, const char* caller) {
    if (std::isnan(seconds)) throw ArgumentOutOfRangeError(fmt::format("{0}: the duration is not a number", caller));
    return seconds < 0.0f ? 0.0 : static_cast<double>(seconds);
}

}  // namespace engine
