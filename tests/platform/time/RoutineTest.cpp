// Routines and scheduled calls: when they run, when they wait, and when they stop.

#include <gmock/gmock.h>

#include "platform/core/Errors.h"
#include "platform/scene/Lifetime.h"
#include "platform/time/Time.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Probe.h"

using engine::NextFrame;
using engine::Routine;
using engine::SceneObject;
using engine::WaitEndOfFrame;
using engine::WaitSeconds;
using engine::WaitUntil;
using testing::ElementsAre;
using testing_support::Probe;

namespace {

using Steps = std::vector<std::string>;

// Reads the phase at the moment of the call, so a routine has to call it inside the step it
// records; called later from a test body it would give the phase between frames.
std::string Phase() { return std::string(engine::FramePhaseName(engine::Engine::Current().Phase())); }

// Records each step with the frame number and the phase it ran in.
Routine Recorder(Steps* steps, int count) {
    for (int i = 0; i < count; ++i) {
        steps->push_back("step" + std::to_string(i) + " f" + std::to_string(engine::Time::FrameCount()) + " " + Phase());
        co_await NextFrame();
    }
    steps->push_back("done");
}

// Shares the caller's step list, so the order of entries shows how the two routines interleave.
Routine Inner(Steps* steps) {
    steps->push_back("inner first");
    co_await NextFrame();
    steps->push_back("inner second");
}

Routine Outer(Steps* steps) {
    steps->push_back("outer first");
    // Inner runs up to its own first wait before Outer suspends, and Outer goes on in the same
    // frame in which Inner finishes.
    co_await Inner(steps);
    steps->push_back("outer after inner");
}

Routine WaitThenRecord(Steps* steps, float seconds) {
    co_await WaitSeconds(seconds);
    steps->push_back("waited f" + std::to_string(engine::Time::FrameCount()));
}

Routine EndOfFrameRecorder(Steps* steps) {
    co_await WaitEndOfFrame();
    steps->push_back("end f" + std::to_string(engine::Time::FrameCount()) + " " + Phase());
    co_await WaitEndOfFrame();
    steps->push_back("end f" + std::to_string(engine::Time::FrameCount()) + " " + Phase());
}

Routine UntilRecorder(Steps* steps, const bool* flag) {
    // The condition is a named local, so it lives in the coroutine frame for as long as the wait
    // lasts. It reads the flag through a pointer, so the flag must outlive the routine.
    WaitUntil condition([flag] { return *flag; });
    co_await condition;
    steps->push_back("until f" + std::to_string(engine::Time::FrameCount()));
}

// Reports through its destructor that the coroutine frame holding it was destroyed. The bool must
// outlive that frame, and a copy of the sentinel would set it too early.
struct Sentinel {
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

Routine Forever(bool* destroyed, int* resumes) {
    Sentinel sentinel{destroyed};
    for (;;) {
        // Counts the first step too: after StartRoutine and two frames the count is 3.
        ++*resumes;
        co_await NextFrame();
    }
}

Routine Thrower() {
    co_await NextFrame();
    // Thrown after a wait, so the exception arises while a frame is stepping and not inside
    // StartRoutine.
    throw engine::InvalidOperationError("routine broke");
}

Routine DeactivateOwnObject(SceneObject* object, Steps* steps) {
    object->SetActive(false);
    steps->push_back("after deactivating");  // the step itself goes on to its next wait
    co_await NextFrame();
    steps->push_back("never");
}

// Waits until `predicate` holds, then records "resumed" (which a stopped routine never does).
Routine WaitFor(Steps* steps, std::function<bool()> predicate) {
    WaitUntil condition(std::move(predicate));
    co_await condition;
    steps->push_back("resumed");
}

Routine EachKindOfWait(Steps* steps) {
    // The parentheses build a std::string first; without them the expression would try to add two
    // char pointers.
    auto mark = [steps](const char* what) { steps->push_back(what + (" f" + std::to_string(engine::Time::FrameCount()))); };
    co_await NextFrame();
    mark("frame");
    // Two frames ahead of the current one: reached on frame 1, this gives 3, so the condition is
    // false on frames 1 and 2 and holds on frame 3.
    const int until = engine::Time::FrameCount() + 2;
    WaitUntil condition([until] { return engine::Time::FrameCount() >= until; });
    co_await condition;
    mark("condition");
    co_await WaitSeconds(0.1f);
    mark("seconds");
}

// A WaitUntil is awaited by name; a temporary one does not compile (its captures would
// be freed twice).
template <class T>
concept AwaitedAsNamed = requires(T& awaiter) { awaiter.operator co_await(); };
// The cast keeps the awaiter an rvalue. The named parameter alone is an lvalue, and this concept
// would then test the same thing as the one before it.
template <class T>
concept AwaitedAsTemporary = requires(T&& awaiter) { static_cast<T&&>(awaiter).operator co_await(); };
static_assert(AwaitedAsNamed<WaitUntil>);
static_assert(!AwaitedAsTemporary<WaitUntil>);

class RoutineTest : public testing_support::HeadlessTest {
protected:
    // The base set-up goes first, before the scene objects are created. Probe's entries are static
    // and would otherwise carry over between tests. The step list is not cleared here.
    void SetUp() override {
        HeadlessTest::SetUp();
        Probe::Entries().clear();
        host = &SceneObject::Create("Host");
        probe = &host->AddComponent<Probe>();
    }
    SceneObject* host = nullptr;
    Probe* probe = nullptr;
    // Routines keep the address of this list and write to it as they run.
    Steps steps;
};

TEST_F(RoutineTest, TheFirstStepRunsInsideStartAndLaterStepsAfterUpdateBeforeLateUpdate) {
    // With a count of 2 the routine waits twice: step0 runs before any frame, step1 on frame 1,
    // and frame 2 leaves the loop and records "done".
    probe->StartRoutine(Recorder(&steps, 2));
    EXPECT_THAT(steps, ElementsAre("step0 f0 Idle"));
    Step();
    EXPECT_THAT(steps, ElementsAre("step0 f0 Idle", "step1 f1 Routines"));
    Step();
    EXPECT_THAT(steps, ElementsAre("step0 f0 Idle", "step1 f1 Routines", "done"));
    EXPECT_EQ(probe->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, ARoutineStartedInsideAFrameWaitsForTheNextFrame) {
    probe->actions["OnUpdate"] = [this](Probe& self) {
        self.StartRoutine(Recorder(&steps, 2));
        // Removed on its first run, or frame 2 would start a second Recorder and add another
        // step0.
        self.actions.erase("OnUpdate");
    };
    Step();
    EXPECT_THAT(steps, ElementsAre("step0 f1 Update"));
    Step();
    EXPECT_THAT(steps, ElementsAre("step0 f1 Update", "step1 f2 Routines"));
}

TEST_F(RoutineTest, ANestedRoutinesFirstStepRunsAtOnce) {
    probe->StartRoutine(Outer(&steps));
    EXPECT_THAT(steps, ElementsAre("outer first", "inner first"));
    Step();
    EXPECT_THAT(steps, ElementsAre("outer first", "inner first", "inner second", "outer after inner"));
}

TEST_F(RoutineTest, WaitSecondsCountsScaledTimeAndStandsStillAtTimeScaleZero) {
    probe->StartRoutine(WaitThenRecord(&steps, 1.0f));
    // 49 frames of 0.02 make 0.98 seconds, just short of the wait. The 200 frames at scale zero
    // add nothing, and one more frame reaches 1.0 on frame 49 + 200 + 1 = 250.
    StepFrames(49, 0.02);
    EXPECT_TRUE(steps.empty());
    engine::Time::SetTimeScale(0.0f);
    StepFrames(200, 0.02);
    EXPECT_TRUE(steps.empty());
    engine::Time::SetTimeScale(1.0f);
    Step(0.02);
    EXPECT_THAT(steps, ElementsAre("waited f250"));
}

TEST_F(RoutineTest, WaitSecondsOfZeroStillWaitsOneFrame) {
    probe->StartRoutine(WaitThenRecord(&steps, 0.0f));
    EXPECT_TRUE(steps.empty());
    Step();
    EXPECT_THAT(steps, ElementsAre("waited f1"));
}

TEST_F(RoutineTest, WaitEndOfFrameResumesAfterDrawingOfTheSameFrame) {
    probe->actions["OnUpdate"] = [this](Probe& self) {
        // Started during Update, the first wait ends in the same frame. The second wait begins in
        // the EndOfFrame phase itself and therefore lasts until frame 2.
        self.StartRoutine(EndOfFrameRecorder(&steps));
        self.actions.erase("OnUpdate");
    };
    Step();
    EXPECT_THAT(steps, ElementsAre("end f1 EndOfFrame"));
    Step();
    EXPECT_THAT(steps, ElementsAre("end f1 EndOfFrame", "end f2 EndOfFrame"));
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceWhenTrueAndOtherwiseChecksEachFrame) {
    bool flag = true;
    probe->StartRoutine(UntilRecorder(&steps, &flag));
    EXPECT_THAT(steps, ElementsAre("until f0"));

    steps.clear();
    flag = false;
    // The flag is false at the start, so the routine suspends; it turns true after frame 3 and is
    // noticed on frame 4.
    probe->StartRoutine(UntilRecorder(&steps, &flag));
    StepFrames(3);
    EXPECT_TRUE(steps.empty());
    flag = true;
    Step();
    EXPECT_THAT(steps, ElementsAre("until f4"));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutinesForGood) {
    bool destroyed = false;
    int resumes = 0;
    probe->StartRoutine(Forever(&destroyed, &resumes));
    StepFrames(2);
    EXPECT_EQ(resumes, 3);
    // The coroutine frame is destroyed inside this call, without waiting for the next step.
    // Activating the object again does not bring the routine back, so the count stays at 3.
    host->SetActive(false);
    EXPECT_TRUE(destroyed);  // the routine's locals are gone
    host->SetActive(true);
    StepFrames(3);
    EXPECT_EQ(resumes, 3);
    EXPECT_EQ(probe->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, DeactivatingAParentStopsTheChildsRoutines) {
    auto& child = SceneObject::Create("Child", &host->GetTransform());
    auto& childProbe = child.AddComponent<Probe>();
    bool destroyed = false;
    int resumes = 0;
    childProbe.StartRoutine(Forever(&destroyed, &resumes));
    // The child's own active flag is not touched; it becomes inactive through its parent.
    host->SetActive(false);
    EXPECT_TRUE(destroyed);
}

TEST_F(RoutineTest, DisablingTheBehaviourAloneDoesNotStopItsRoutines) {
    bool destroyed = false;
    int resumes = 0;
    probe->StartRoutine(Forever(&destroyed, &resumes));
    probe->SetEnabled(false);
    StepFrames(3);
    // One step inside StartRoutine plus one for each of the three frames.
    EXPECT_EQ(resumes, 4);
    EXPECT_FALSE(destroyed);
    probe->StopAllRoutines();  // while the flags it writes to still exist
}

TEST_F(RoutineTest, StoppingAndDestroyingEndRoutines) {
    bool firstDestroyed = false, secondDestroyed = false, thirdDestroyed = false;
    int resumes = 0;
    auto first = probe->StartRoutine(Forever(&firstDestroyed, &resumes));
    probe->StartRoutine(Forever(&secondDestroyed, &resumes));
    // The handle picks out one routine; the other one on the same behaviour keeps running.
    probe->StopRoutine(first);
    EXPECT_TRUE(firstDestroyed);
    EXPECT_FALSE(secondDestroyed);
    probe->StopAllRoutines();
    EXPECT_TRUE(secondDestroyed);

    probe->StartRoutine(Forever(&thirdDestroyed, &resumes));
    // The probe pointer dangles from here on, so the check reads the local flag instead.
    engine::DestroyImmediate(*probe);
    EXPECT_TRUE(thirdDestroyed);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    host->SetActive(false);
    // Calling Recorder only creates the coroutine; its body has not run when StartRoutine refuses
    // it, which is why no step is recorded and the handle tests false.
    auto handle = probe->StartRoutine(Recorder(&steps, 1));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(Logged("A routine could not be started because the object 'Host' is inactive", engine::LogLevel::Error));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLoggedWithItsOwner) {
    probe->StartRoutine(Thrower());
    Step();
    EXPECT_TRUE(Logged("testing_support::Probe.routine on 'Host' failed: routine broke", engine::LogLevel::Error));
    EXPECT_EQ(probe->RunningRoutineCount(), 0);
    Step();  // and nothing else happens
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectFinishesItsStepAndStops) {
    // The object is deactivated while the routine is still inside its first step. That step runs
    // on to its wait, and the routine is then dropped, so reactivating the object resumes nothing.
    probe->StartRoutine(DeactivateOwnObject(host, &steps));
    EXPECT_THAT(steps, ElementsAre("after deactivating"));
    host->SetActive(true);
    StepFrames(2);
    EXPECT_THAT(steps, ElementsAre("after deactivating"));
}

TEST_F(RoutineTest, AConditionThatStopsItsOwnRoutineIsNotResumed) {
    // The predicate deactivates or destroys the routine's own object, then answers true.
    const std::function<void(SceneObject&)> stops[] = {
        [](SceneObject& object) { object.SetActive(false); },
        [](SceneObject& object) { engine::DestroyImmediate(object); },
        [](SceneObject& object) { engine::DestroyImmediate(*object.GetComponent<Probe>()); },
    };
    for (const auto& stop : stops) {
        // Each round needs a fresh host and probe, since the previous one deactivated or destroyed
        // them.
        SetUp();
        int asked = 0;
        std::string witness(200, 'w');  // a capture with heap memory, as real predicates have
        // The first question comes inside StartRoutine and answers false, so the routine suspends.
        // The second comes on frame 1 and stops the routine from within its own predicate. The
        // host pointer is captured by value because the next SetUp replaces the member.
        probe->StartRoutine(WaitFor(&steps, [&asked, witness, stop, object = host]() {
            if (++asked == 1) return false;
            stop(*object);
            // Reads a capture after the routine has been stopped, so the predicate has to stay
            // alive until it returns.
            return witness.size() == 200;
        }));
        StepFrames(3);
        // Three frames were stepped, but after the stop on frame 1 the condition is not asked
        // again.
        EXPECT_EQ(asked, 2);
        EXPECT_TRUE(steps.empty());
    }
}

TEST_F(RoutineTest, AtTimeScaleZeroOnlyTimedWaitsStandStill) {
    probe->StartRoutine(EachKindOfWait(&steps));
    engine::Time::SetTimeScale(0.0f);
    StepFrames(6);
    // A frame wait and a condition step on with a frame time of 0; the timed wait does not.
    EXPECT_THAT(steps, ElementsAre("frame f1", "condition f3"));
    engine::Time::SetTimeScale(1.0f);
    // The timed wait began on frame 3 and gained nothing through frame 6. Five frames of 0.02 make
    // up its 0.1 seconds, ending on frame 11.
    StepFrames(5, 0.02);
    EXPECT_THAT(steps, ElementsAre("frame f1", "condition f3", "seconds f11"));
}

TEST_F(RoutineTest, WhateverACallOrAConditionThrowsIsLoggedAndTheFrameGoesOn) {
    int later = 0;
    // An int carries no message, so the log can say no more than "unknown error".
    probe->Invoke([] { throw 7; }, 0.01f);
    probe->Invoke([&] { ++later; }, 0.01f);
    // The first call, inside StartRoutine, returns false and lets the routine suspend; the second,
    // on frame 1, throws. The lambda is mutable because it changes its own captured counter.
    probe->StartRoutine(WaitFor(&steps, [calls = 0]() mutable {
        if (++calls > 1) throw "not a std::exception";
        return false;
    }));
    EXPECT_NO_THROW(Step(0.02));
    EXPECT_NO_THROW(Step(0.02));
    EXPECT_TRUE(Logged("testing_support::Probe.Invoke on 'Host' failed: unknown error", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("testing_support::Probe.routine condition on 'Host' failed: unknown error", engine::LogLevel::Error));
    // The call scheduled after the throwing one still ran, and the second frame did not repeat it.
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(probe->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, InvokeRunsAfterGameTimeEvenWhenTheObjectWasDeactivated) {
    int calls = 0;
    probe->Invoke([&] { ++calls; }, 1.0f);
    host->SetActive(false);
    // 0.98 seconds pass here, the ten frames at scale zero add none, and the next frame completes
    // the full second. The 60 frames after that show that the call runs once.
    StepFrames(49, 0.02);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(0.0f);
    StepFrames(10, 0.02);
    EXPECT_EQ(calls, 0);
    engine::Time::SetTimeScale(1.0f);
    Step(0.02);
    EXPECT_EQ(calls, 1);
    StepFrames(60, 0.02);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, OnlyDestroyingTheBehaviourCancelsAnInvoke) {
    int calls = 0;
    probe->Invoke([&] { ++calls; }, 0.5f);
    probe->SetEnabled(false);
    EXPECT_TRUE(probe->IsInvoking());
    engine::DestroyImmediate(*probe);
    // 1.2 seconds, well past the 0.5 second delay, so a surviving call would have run.
    StepFrames(60, 0.02);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, AScheduledCallThatFailsIsLoggedWithItsOwnerAndOthersStillRun) {
    int calls = 0;
    probe->Invoke([] { throw engine::InvalidOperationError("late call broke"); }, 0.01f);
    probe->Invoke([&] { ++calls; }, 0.01f);
    Step(0.02);
    EXPECT_TRUE(Logged("testing_support::Probe.Invoke on 'Host' failed: late call broke", engine::LogLevel::Error));
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, InvokeRunsInTheRoutineStep) {
    std::string phase;
    // The phase is read inside the call; the 0.01 second delay falls due within the single 0.02
    // second frame.
    probe->Invoke([&] { phase = Phase(); }, 0.01f);
    Step(0.02);
    EXPECT_EQ(phase, "Routines");
}

}  // namespace
