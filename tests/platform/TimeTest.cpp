// Frame time, physics steps and the time scale.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

#include "platform/scene/Lifetime.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Probe.h"

using engine::SceneObject;
using engine::Time;
using testing_support::Probe;

namespace {

class TimeTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto& probe = SceneObject::Create("Counter").AddComponent<Probe>();
        probe.actions["OnPhysicsStep"] = [this](Probe&) {
            ++physicsSteps;
            stepTimes.push_back(Time::Now());
            stepDeltas.push_back(Time::DeltaTime());
        };
        Step(0.0);  // start the probe (no physics in a frame of no time)
        physicsSteps = 0;
    }
    int physicsSteps = 0;
    std::vector<float> stepTimes;
    std::vector<float> stepDeltas;
};

TEST_F(TimeTest, PhysicsStepsComeFromAnAccumulatorOfScaledTime) {
    struct Case {
        double frameTime;
        float scale;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {0.02, 1.0f, 50, 50},          // one step per frame
        {1.0 / 60.0, 1.0f, 60, 50},    // fewer steps than frames
        {0.05, 1.0f, 10, 25},          // two or three per frame
        {0.02, 2.0f, 10, 20},          // time scale doubles the steps
        {0.02, 0.0f, 100, 0},          // a time scale of 0 runs no physics step
        {1.0, 1.0f, 1, 16},            // a long frame works off a third of a second
        {1e7, 1.0f, 1, 16},            // and so does a stall of months, at once
        {0.5, 1.0f, 4, 64},            // each frame on its own, the rest dropped
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh engine for each case
        Time::SetTimeScale(c.scale);
        StepFrames(c.frames, c.frameTime);
        EXPECT_EQ(physicsSteps, c.expectedSteps) << "frame time " << c.frameTime << ", scale " << c.scale;
    }
}

TEST_F(TimeTest, ADroppedPhysicsBacklogIsSaidOnceInTheLog) {
    Step(0.1);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0u);
    StepFrames(3, 2.0);
    EXPECT_EQ(physicsSteps, 5 + 3 * 16);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(Logged("Physics fell 2.000 s behind in one frame", engine::LogLevel::Warning));
}

// A fixed step is a positive finite number of seconds in a sane range; anything else is
// refused and the step in use stays.
TEST_F(TimeTest, AFixedStepOutsideItsRangeIsRefused) {
    for (float bad : {0.0f, -0.02f, std::nanf(""), std::numeric_limits<float>::infinity(), 1e-12f, 2.0f}) {
        EXPECT_THROW(Time::SetFixedDeltaTime(bad), engine::ArgumentOutOfRangeError) << bad;
        EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f) << bad;
    }
    for (float bad : {0.0f, std::nanf(""), 100.0f}) EXPECT_THROW(Time::SetMaximumDeltaTime(bad), engine::ArgumentOutOfRangeError);
    // The smallest step allowed, under the longest frame: a bounded number of steps.
    Time::SetFixedDeltaTime(Time::MinFixedDeltaTime);
    Step(1e7);
    EXPECT_LE(physicsSteps, 3334);
    EXPECT_GE(physicsSteps, 3332);
}

engine::Routine WaitThen(float seconds, bool* fired) {
    co_await engine::WaitSeconds(seconds);
    *fired = true;
}

// Every timed call counts a duration alike: a negative one is 0 (due in the next frame,
// also while the game is paused), and NaN is refused with an error that names the call.
TEST_F(TimeTest, EveryTimedCallTakesANegativeDurationAsZeroAndRefusesNaN) {
    struct Timed {
        const char* caller;
        // Schedules on `probe`; the call sets `fired` when it happens.
        std::function<void(Probe& probe, float seconds, bool* fired)> schedule;
    };
    const Timed timed[] = {
        {"Invoke", [](Probe& probe, float seconds, bool* fired) { probe.Invoke([fired] { *fired = true; }, seconds); }},
        {"WaitSeconds", [](Probe& probe, float seconds, bool* fired) { probe.StartRoutine(WaitThen(seconds, fired)); }},
        {"Destroy", [](Probe& probe, float seconds, bool* fired) {
             probe.actions["OnDestroy"] = [fired](Probe&) { *fired = true; };
             engine::Destroy(probe.Owner(), seconds);
         }},
        {"Destroy", [](Probe& probe, float seconds, bool* fired) {
             probe.actions["OnDestroy"] = [fired](Probe&) { *fired = true; };
             engine::Destroy(probe, seconds);
         }},
    };
    // Kept for the whole test: a probe whose destroy was refused still fires when the next
    // engine ends.
    bool negative = false, zero = false, fired = false;
    for (const Timed& call : timed) {
        SCOPED_TRACE(call.caller);
        for (float scale : {1.0f, 0.0f}) {
            SetUp();
            Time::SetTimeScale(scale);
            negative = zero = false;
            call.schedule(SceneObject::Create("Negative").AddComponent<Probe>(), -1.0f, &negative);
            call.schedule(SceneObject::Create("Zero").AddComponent<Probe>(), 0.0f, &zero);
            Step(0.02);
            EXPECT_EQ(negative, zero) << "scale " << scale;
            Step(0.02);
            EXPECT_TRUE(negative) << "scale " << scale;
            EXPECT_TRUE(zero) << "scale " << scale;
        }
        SetUp();
        fired = false;
        auto& probe = SceneObject::Create("NaN").AddComponent<Probe>();
        const std::string refusal = std::string(call.caller) + ": the duration is not a number";
        try {
            call.schedule(probe, std::nanf(""), &fired);
            EXPECT_TRUE(Logged(refusal, engine::LogLevel::Error)) << "neither refused nor logged";
        } catch (const engine::ArgumentOutOfRangeError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(refusal));
        }
        StepFrames(100, 0.02);
        EXPECT_FALSE(fired);
        probe.actions.clear();
    }
}

TEST_F(TimeTest, InsideAPhysicsStepTimeIsThatOfTheStep) {
    Step(0.06);  // three steps in one frame
    ASSERT_EQ(stepTimes.size(), 3u);
    EXPECT_NEAR(stepTimes[0], 0.02f, 1e-6);
    EXPECT_NEAR(stepTimes[1], 0.04f, 1e-6);
    EXPECT_NEAR(stepTimes[2], 0.06f, 1e-6);
    for (float delta : stepDeltas) EXPECT_FLOAT_EQ(delta, 0.02f);
    EXPECT_NEAR(Time::Now(), 0.06f, 1e-6);
    EXPECT_NEAR(Time::DeltaTime(), 0.06f, 1e-6);
}

TEST_F(TimeTest, FrameTimeFollowsTheScaleAndUnscaledTimeDoesNot) {
    Time::SetTimeScale(0.5f);
    Step(0.1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    Time::SetTimeScale(0.0f);
    float before = Time::Now();
    Step(0.1);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(Time::Now(), before);
    EXPECT_EQ(Time::FrameCount(), 3);
}

}  // namespace
