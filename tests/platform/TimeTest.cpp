// Frame time, physics steps and the time scale.

#include <gmock/gmock.h>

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
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh engine for each case
        Time::SetTimeScale(c.scale);
        StepFrames(c.frames, c.frameTime);
        EXPECT_EQ(physicsSteps, c.expectedSteps) << "frame time " << c.frameTime << ", scale " << c.scale;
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
