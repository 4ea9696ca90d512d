#pragma once
// Game time. Frame time is scaled by the time scale; a time scale of 0 freezes frame
// time, physics steps, timed waits, scheduled calls and timed destroys (never input).
// Inside a physics step, DeltaTime() is the fixed step and Now() the time of that step.

namespace engine {

class Time {
public:
    // Scaled seconds of this frame (the fixed step inside a physics step).
    static float DeltaTime();
    // Real seconds of this frame, whatever the time scale.
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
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
};

namespace detail {

struct TimeState {
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double now = 0.0;
    double unscaledNow = 0.0;
    double fixedDelta = 0.02;
    double fixedNow = 0.0;
    double physicsAccumulator = 0.0;
    float scale = 1.0f;
    int frameCount = 0;
    bool inPhysicsStep = false;
};

TimeState& TimeStateNow();
// Starts a frame of `unscaledSeconds`: counts the frame and advances the clocks.
void BeginTimeFrame(double unscaledSeconds);
// The number of fixed steps this frame owes; consumes them from the accumulator.
int TakePhysicsSteps();
void ResetTime();

}  // namespace detail
}  // namespace engine
