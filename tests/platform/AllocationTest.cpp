// Resuming routines and running frames over a settled world allocate nothing.
// The test program counts every allocation while a test asks it to.

#include <gmock/gmock.h>

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Lifetime.h"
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

engine::Routine Grow(engine::Transform* transform, int frames) {
    for (int i = 0; i < frames; ++i) {
        transform->SetLocalScale(engine::Vector3(static_cast<float>(i)));
        co_await engine::NextFrame();
    }
}

engine::Routine Wake(engine::Transform* transform) { co_await Grow(transform, 3); }

// The frames in which a run's obstacles wake (each starts a routine, nested) and the tiles
// and effects behind the player go away: once routines and destroys of the kind have run
// before, they allocate nothing more.
TEST_F(AllocationTest, StartingRoutinesAndDestroyingObjectsAgainAllocateNothing) {
    auto& host = engine::SceneObject::Create("Host").AddComponent<Mover>();
    auto round = [&] {
        for (int i = 0; i < 10; ++i) host.StartRoutine(Wake(&host.GetTransform()));
        StepFrames(5, 0.02);
        // Made before counting: what the frames should not allocate is the destroy.
        std::vector<engine::SceneObject*> doomed;
        for (int i = 0; i < 10; ++i) {
            doomed.push_back(&engine::SceneObject::Create("Tile"));
            engine::SceneObject::Create("Coin", &doomed.back()->GetTransform()).AddComponent<Mover>();
        }
        return doomed;
    };
    for (engine::SceneObject* tile : round()) engine::Destroy(*tile);
    StepFrames(2, 0.02);
    std::vector<engine::SceneObject*> doomed = round();
    testing_support::StartCountingAllocations();
    for (int i = 0; i < 10; ++i) host.StartRoutine(Wake(&host.GetTransform()));
    for (engine::SceneObject* tile : doomed) engine::Destroy(*tile);
    StepFrames(5, 0.02);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}

}  // namespace
