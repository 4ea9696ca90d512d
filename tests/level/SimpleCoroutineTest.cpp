// Timed routines: delays, waits, per-frame calls, moves and sequences, in both forms.

#include <gmock/gmock.h>

#include "level/SimpleCoroutine.h"
#include "platform/scene/Ref.h"
#include "tests/support/HeadlessFixture.h"

using engine::Ref;
using engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Checks the timing, reports and callbacks of SimpleCoroutine, both for routines built by its
// static functions and handed to StartRoutine and for calls made on the component itself. Runner
// steps one frame before a routine starts, which sets the frame time that a first step uses.
// Record and Done write to the fixture's reports and completions, and the tests then step frames
// of known length and compare. Completions add up over a whole test, so later checks include
// earlier routines.
class SimpleCoroutineTest : public testing_support::HeadlessTest {
protected:
    // A host that runs static forms, with the frame time already at `frameTime`.
    SimpleCoroutine& Runner(double frameTime) {
        // A move takes its first step inside StartRoutine, before another frame runs, so the frame
        // time has to be set by now.
        Step(frameTime);
        return SimpleCoroutine::Create(&SceneObject::Create("Host"), false);
    }
    SimpleCoroutine::Report<float> Record() {
        return [this](float v) { reports.push_back(v); };
    }
    SimpleCoroutine::Action Done() {
        return [this] { ++completions; };
    }
    std::vector<float> reports;
    int completions = 0;
};

TEST_F(SimpleCoroutineTest, CreateMakesItsOwnObjectOrUsesTheOneGiven) {
    SimpleCoroutine& own = SimpleCoroutine::Create(nullptr, true);
    EXPECT_EQ(own.Name(), "SimpleCoroutine");
    EXPECT_TRUE(own.IsMineObject());
    // The routine's end destroys the object, so the test watches it through a Ref, which turns
    // false then.
    Ref<SceneObject> ownObject = own.Owner();
    bool objectThereAtCallback = false;
    own.Delay(0.1f, [&] { objectThereAtCallback = static_cast<bool>(ownObject); });
    // Six frames of 0.02 s make 0.12 s, just past the delay of 0.1 s.
    StepFrames(6, 0.02);
    EXPECT_TRUE(objectThereAtCallback);  // the callback runs before the object goes
    EXPECT_FALSE(ownObject);

    auto& host = SceneObject::Create("Panel");
    SimpleCoroutine& borrowed = SimpleCoroutine::Create(&host, true);
    EXPECT_FALSE(borrowed.IsMineObject());
    // On a borrowed object the finish removes the component alone; the host must outlive it.
    Ref<SimpleCoroutine> component = borrowed;
    borrowed.Delay(0.1f, Done());
    StepFrames(6, 0.02);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(component);
    EXPECT_TRUE(host.IsAlive());
}

TEST_F(SimpleCoroutineTest, TheCoreMoveReportsEachStepTheFirstAtOnce) {
    SimpleCoroutine& runner = Runner(0.5);
    runner.StartRoutine(SimpleCoroutine::MoveTowardsEnumerator(0, 10, Record(), Done(), 5.0f));
    // Speed 5 over a 0.5 s frame gives steps of 2.5, and the first is reported before any further
    // frame.
    EXPECT_THAT(reports, ElementsAre(2.5f));
    StepFrames(3, 0.5);
    EXPECT_THAT(reports, ElementsAre(2.5f, 5.0f, 7.5f, 10.0f));
    EXPECT_EQ(completions, 1);

    reports.clear();
    // Steps of 1.5 go 8.5, 7, 5.5, 4, 2.5, 1; the next would be -0.5 and is held at 0.
    runner.StartRoutine(SimpleCoroutine::MoveTowardsEnumerator(10, 0, Record(), Done(), 3.0f));
    StepFrames(10, 0.5);
    EXPECT_EQ(reports.back(), 0.0f);  // ends on the end exactly, from above
    EXPECT_EQ(completions, 2);
}

TEST_F(SimpleCoroutineTest, AMoveWhoseStartIsItsEndCompletesAtOnceWithoutReports) {
    SimpleCoroutine& runner = Runner(0.5);
    runner.StartRoutine(SimpleCoroutine::MoveTowardsEnumerator(4, 4, Record(), Done(), 1.0f));
    runner.StartRoutine(SimpleCoroutine::MoveTowardsAngleEnumerator(30, 30, Record(), Done(), 1.0f));
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_EQ(completions, 2);
}

TEST_F(SimpleCoroutineTest, TheAngleMoveTakesTheShortWayAcross360) {
    SimpleCoroutine& runner = Runner(1.0);
    runner.StartRoutine(SimpleCoroutine::MoveTowardsAngleEnumerator(350, 10, Record(), Done(), 8.0f));
    StepFrames(3, 1.0);
    // The short way is 20 degrees upward. Values on the way are not wrapped, hence 366, but the
    // last report is the end as given, 10 and not 370.
    EXPECT_THAT(reports, ElementsAre(358.0f, 366.0f, 10.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(SimpleCoroutineTest, ASpeedFunctionIsAskedAtEveryStep) {
    SimpleCoroutine& runner = Runner(1.0);
    std::vector<float> asked;
    runner.StartRoutine(SimpleCoroutine::MoveTowardsEnumerator(0, 10, Record(), Done(), [&](float current) {
        asked.push_back(current);
        return current < 4 ? 4.0f : 1.0f;  // slow down past 4
    }));
    StepFrames(8, 1.0);
    // The function gets the value before each step: 0 gives a step of 4, and from 4 on each step
    // is 1. It is not asked again at 10.
    EXPECT_THAT(asked, ElementsAre(0, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(reports.back(), 10.0f);
}

TEST_F(SimpleCoroutineTest, EasedApproachEndsWhenItPassesOne) {
    SimpleCoroutine& runner = Runner(0.5);  // lerpSpeed 1 x 0.5 s = t of 0.5 per frame
    runner.StartRoutine(SimpleCoroutine::LerpNormalizedEnumerator(Record(), Done(), 1.0f, 0.0f, 2.0f));
    // Half of the way from 0 to 2 is exactly 1, which is already enough to end the routine.
    EXPECT_THAT(reports, ElementsAre(1.0f));
    EXPECT_EQ(completions, 1);

    reports.clear();
    // Each step halves what is left, 0.25, 0.375 and so on, so the value nears 0.5 and never gets
    // to 1.
    runner.StartRoutine(SimpleCoroutine::LerpNormalizedEnumerator(Record(), Done(), 1.0f, 0.0f, 0.5f));
    StepFrames(30, 0.5);
    EXPECT_EQ(completions, 1);  // a target below 1 never ends by itself
    EXPECT_NEAR(reports.back(), 0.5f, 1e-4f);
}

TEST_F(SimpleCoroutineTest, WaitsAndDelays) {
    SimpleCoroutine& runner = Runner(0.1);
    runner.StartRoutine(SimpleCoroutine::WaitUntilEnumerator([] { return true; }, Done()));
    EXPECT_EQ(completions, 1);  // already true: at once

    bool ready = false;
    runner.StartRoutine(SimpleCoroutine::WaitUntilEnumerator([&] { return ready; }, Done()));
    StepFrames(3, 0.1);
    EXPECT_EQ(completions, 1);
    ready = true;
    Step(0.1);
    EXPECT_EQ(completions, 2);

    runner.StartRoutine(SimpleCoroutine::DelayEnumerator(1.0f, Done()));
    // Unlike a move, a delay does not count the frame it starts in: ten more frames of 0.1 s are
    // needed, and nine are not enough.
    StepFrames(9, 0.1);
    EXPECT_EQ(completions, 2);
    Step(0.1);
    EXPECT_EQ(completions, 3);
}

TEST_F(SimpleCoroutineTest, ASequenceWaitsAfterEachOfItsRoutines) {
    SimpleCoroutine& runner = Runner(0.5);
    std::vector<engine::Routine> parts;
    parts.push_back(SimpleCoroutine::DelayEnumerator(0.5f, [this] { reports.push_back(1); }));
    // Building a routine does not start its clock. This delay counts from 1.5 s, when the sequence
    // gets to it; otherwise 2 would be reported at 0.5 s.
    parts.push_back(SimpleCoroutine::DelayEnumerator(0.5f, [this] { reports.push_back(2); }));
    runner.StartRoutine(SimpleCoroutine::MergeSequence(std::move(parts), Done(), 1.0f));
    // first ends at 0.5 s, waits 1 s; second ends at 2.0 s, waits 1 s; completes at 3.0 s.
    StepFrames(4, 0.5);
    EXPECT_THAT(reports, ElementsAre(1, 2));
    StepFrames(1, 0.5);
    EXPECT_EQ(completions, 0);
    StepFrames(1, 0.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(SimpleCoroutineTest, APerFrameCallRunsUntilToldToStopAndNeedsItsCondition) {
    SimpleCoroutine& runner = Runner(0.1);
    int frames = 0;
    // The first function says when to stop, the second is the work of each frame. Five frames are
    // stepped, yet the work stops at three.
    runner.CallCoroutineForEveryFrame([&] { return frames == 3; }, [&] { ++frames; }, Done());
    StepFrames(5, 0.1);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(completions, 1);

    // Without a stop condition the call is refused with an error straight away, before another
    // frame is stepped.
    runner.CallCoroutineForEveryFrame(nullptr, [&] { ++frames; }, Done());
    EXPECT_TRUE(Logged("Terminate Action important to Call this Coroutine", engine::LogLevel::Error));
    EXPECT_EQ(completions, 1);  // no callback
}

TEST_F(SimpleCoroutineTest, VectorAndRotationMoves) {
    SimpleCoroutine& runner = Runner(0.5);
    std::vector<engine::Vector3> points;
    runner.MoveTowards(engine::Vector3(1, 1, 1), engine::Vector3(1, 1, 1), [&](engine::Vector3 p) { points.push_back(p); }, Done(), 3.0f);
    // Here equal ends still give one report, while the float and angle moves give none.
    EXPECT_THAT(points, ElementsAre(engine::Vector3(1, 1, 1)));
    EXPECT_EQ(completions, 1);

    points.clear();
    // Speed is in units per second: 4 x 0.5 s gives steps of 2.
    runner.MoveTowards(engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 4), [&](engine::Vector3 p) { points.push_back(p); }, Done(), 4.0f);
    StepFrames(2, 0.5);
    EXPECT_THAT(points, ElementsAre(engine::Vector3(0, 0, 2), engine::Vector3(0, 0, 4)));

    std::vector<float> angles;
    // For rotations the speed is a share of the whole turn per second, not degrees: 1 x 0.5 s is
    // half of 90, so 45 and then 90.
    runner.MoveTowards(engine::math::Identity(), engine::math::Euler(0, 0, 90),
                       [&](engine::Quaternion q) { angles.push_back(engine::math::EulerAngles(q).z); }, Done(), 1.0f);
    StepFrames(2, 0.5);
    // An assert, because the lines below index the list and must not run if it is shorter.
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_NEAR(angles[0], 45.0f, 1e-3f);
    EXPECT_NEAR(angles[1], 90.0f, 1e-3f);
}

TEST_F(SimpleCoroutineTest, StoppingByHandRunsTheFinishWithoutACallback) {
    SimpleCoroutine& stopper = SimpleCoroutine::Create(nullptr, true);
    Ref<SceneObject> object = stopper.Owner();
    stopper.Delay(5.0f, Done());
    stopper.StopCoroutineManually();
    // The object is gone within the stop call itself, with no frame stepped.
    EXPECT_FALSE(object);
    // 400 frames of 0.02 s make 8 s, well past the 5 s delay, so a callback still pending would
    // have shown.
    StepFrames(400, 0.02);
    EXPECT_EQ(completions, 0);
}

}  // namespace
