// Scripted input through the headless backend, and the random numbers.

#include <gmock/gmock.h>

#include <set>

#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "tests/support/HeadlessFixture.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;

namespace {

// Plays scripted clicks, touches and keys through the headless engine and reads them back from
// Input after each step, then checks the ranges and repeatability of Random. The script is laid
// out frame by frame: ThenNextFrame moves on by one frame, and each Step plays the next.
class InputTest : public testing_support::HeadlessTest {};

TEST_F(InputTest, AScriptedClickPressesInOneFrameAndReleasesInTheNext) {
    Script().Click({100, 200});
    Step();
    EXPECT_TRUE(Input::MouseButtonDown(0));
    EXPECT_TRUE(Input::MouseButton(0));
    EXPECT_EQ(Input::MousePosition(), engine::Vector2(100, 200));
    Step();
    EXPECT_FALSE(Input::MouseButtonDown(0));
    EXPECT_FALSE(Input::MouseButton(0));
    EXPECT_TRUE(Input::MouseButtonUp(0));
    Step();
    EXPECT_FALSE(Input::MouseButtonUp(0));
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    Script().Touch(7, TouchPhase::Began, {10, 10}).ThenNextFrame();
    // The leading ThenNextFrame leaves the second frame without an event, and a finger that is
    // down but silent reads as Stationary. Moved falls in frame 3 and Ended in frame 4.
    Script().ThenNextFrame().Touch(7, TouchPhase::Moved, {30, 10}).ThenNextFrame().Touch(7, TouchPhase::Ended, {30, 10});
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 5; ++i) {
        Step();
        // In the fifth frame the finger is gone, so five steps give four phases.
        if (Input::TouchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
    }
    EXPECT_THAT(phases, testing::ElementsAre(TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved, TouchPhase::Ended));
}

TEST_F(InputTest, KeysGoDownHoldAndGoUp) {
    Script().KeyDown(Key::Left).ThenNextFrame().ThenNextFrame().KeyUp(Key::Left);
    Step();
    EXPECT_TRUE(Input::KeyDown(Key::Left));
    Step();
    EXPECT_FALSE(Input::KeyDown(Key::Left));
    EXPECT_TRUE(Input::KeyHeld(Key::Left));
    Step();
    EXPECT_TRUE(Input::KeyUp(Key::Left));
    EXPECT_FALSE(Input::KeyHeld(Key::Left));
}

TEST_F(InputTest, AQuitRequestEndsTheRun) {
    Script().ThenNextFrame().Quit();
    GetEngine().RunFrames(10);
    EXPECT_TRUE(GetEngine().QuitRequested());
    // The quit comes in the second frame, which is still counted, and the other eight are not run.
    EXPECT_EQ(engine::Time::FrameCount(), 2);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndValuesIncludeBothEnds) {
    engine::Random::Seed(1);
    std::set<int> seen;
    // With four possible values, 2000 draws leave practically no chance that one is missed.
    for (int i = 0; i < 2000; ++i) seen.insert(engine::Random::Range(3, 7));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        float v = engine::Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, OneSeedMakesARunRepeatable) {
    auto draw = [] {
        std::vector<float> values;
        // Mixes float and integer draws, so both kinds have to follow the seed.
        for (int i = 0; i < 20; ++i) values.push_back(engine::Random::Range(0.0f, 10.0f) + engine::Random::Range(0, 100));
        return values;
    };
    engine::Random::Seed(99);
    auto first = draw();
    engine::Random::Seed(99);
    EXPECT_EQ(draw(), first);
}

}  // namespace
