// Resuming routines and running frames over a settled world allocate nothing.
// The test program counts every allocation while a test asks it to.

#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/HeadlessFixture.h"

// g++ cannot see that these replace the global allocator and warns about malloc/free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Counting wrappers around the default allocation: every other form of new and delete
// forwards to these two.
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    void* p = std::malloc(size ? size : 1);  // NOLINT: the replaceable global allocator
    if (!p) throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }  // NOLINT
void operator delete(void* p, std::size_t) noexcept { std::free(p); }  // NOLINT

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
    allocations = 0;
    counting = true;
    StepFrames(100, 0.02);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(ticks, 50 * 40);
}

}  // namespace
