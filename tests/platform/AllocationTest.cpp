// Resuming routines and running frames over a settled world allocate nothing.
// The test program counts every allocation while a test asks it to.

#include <gmock/gmock.h>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessFixture.h"

namespace {

engine::Routine Ticker(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await engine::NextFrame();
        co_await engine::WaitSeconds(0.01f);
    }
}

class Mover : public engine::Behaviour {
protected:
    void OnUpdate() override { GetTransform().Translate({0, 0, 1}); }
    void OnPhysicsStep() override { GetTransform().Rotate({0, 0, 1}, 2.0f); }
};

class AllocationTest : public testing_support::HeadlessTest {};

TEST_F(AllocationTest, SteadyFramesWithRoutinesAllocateNothing) {
    int ticks = 0;
    for (int i = 0; i < 50; ++i) {
        auto& object = engine::SceneObject::Create("Mover");
        object.AddComponent<Mover>().StartRoutine(Ticker(&ticks));
    }
    StepFrames(5, 0.02);
    testing_support::StartCountingAllocations();
    StepFrames(100, 0.02);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_GT(ticks, 50 * 40);
}

}  // namespace
