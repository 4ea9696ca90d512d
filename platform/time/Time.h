#pragma once
// Game time. Frame time is scaled by the time scale; a time scale of 0 freezes frame
// time, physics steps, timed waits, scheduled calls and timed destroys (never input).
// Inside a physics step, DeltaTime() is the fixed step and Now() the time of that step.
//
// Physics runs in fixed steps that work off the frame's game time. A frame works off at
// most MaximumDeltaTime() of it (a third of a second): after a long stall the rest of
// the backlog is dropped, and the log says so once, instead of a frame that never ends.

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds of this frame (the fixed step inside a physics step).
    static float DeltaTime();
    // Real seconds of this frame, whatever the time scale.
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    // Throws ArgumentOutOfRangeError unless MinFixedDeltaTime <= seconds <= MaxFixedDeltaTime.
    static void SetFixedDeltaTime(float seconds);
    // The most game time that one frame's physics steps work off.
    static float MaximumDeltaTime();
    // Throws ArgumentOutOfRangeError unless it is a finite number of seconds from
    // MinFixedDeltaTime to MaxMaximumDeltaTime.
    static void SetMaximumDeltaTime(float seconds);
    // Scaled seconds since start.
    static float Now();
    static double NowExact();
    static float UnscaledNow();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // The number of the current frame: 1 in the first frame, 0 before it.
    static int FrameCount();
    static bool InPhysicsStep();

    // Waits and schedules count as due within this many seconds of their time, so that
    // frame times that are not exact binary fractions (1/60, 0.02) do not add a frame.
    static constexpr double Tolerance = 1e-6;

    static constexpr float MinFixedDeltaTime = 0.0001f;
    static constexpr float MaxFixedDeltaTime = 1.0f;
    static constexpr float MaxMaximumDeltaTime = 10.0f;
};

// The duration of a timed call (a wait, a scheduled call, a timed destroy) as the engine
// counts it: a negative duration is zero (due in the next frame); NaN is refused with an
// ArgumentOutOfRangeError that names `caller`. Infinity is never due.
double CheckedDuration(float seconds, const char* caller);

namespace detail {

struct TimeState {
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double now = 0.0;
    double unscaledNow = 0.0;
    double fixedDelta = 0.02;
    double maximumDelta = 1.0 / 3.0;
    double fixedNow = 0.0;
    double physicsAccumulator = 0.0;
    float scale = 1.0f;
    int frameCount = 0;
    bool inPhysicsStep = false;
    bool backlogDropReported = false;
};

TimeState& TimeStateNow();
// Starts a frame of `unscaledSeconds`: counts the frame and advances the clocks.
void BeginTimeFrame(double unscaledSeconds);
// The number of fixed steps this frame owes (at most MaximumDeltaTime of them); consumes
// them from the accumulator.
std::int64_t TakePhysicsSteps();
void ResetTime();

}  // namespace detail
}  // namespace engine
