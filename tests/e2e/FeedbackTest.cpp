// What a player sees, hears and feels of a run beside its rules, through the real scenes:
// a hit's flash, shake and vibration; the in-run coin counter; the speed-up banner; the
// "+1" labels under the pause screen; the game-over card's NEW BEST, coins and closing up;
// the settings' vibration switch and steering slider, kept across starts; button clicks.

#include <gmock/gmock.h>

#include "platform/app/AndroidBridge.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "run/GameManager.h"
#include "run/HitFeedback.h"
#include "run/Player.h"
#include "tests/e2e/GameSession.h"
#include "values/ValueField.h"

namespace e2e {
namespace {

using State = Game::LevelManager::State;
using Tavrin::ObjectEssentials::Scriptable::ValueField;

class FeedbackTest : public GameTest {
protected:
    Game::Player& Ball() { return *Level().Player(); }
    static engine::Rect RectOf(std::string_view name) {
        return engine::RectTransform::Of(Find(name)->GetTransform())->WorldRect();
    }
    static float Height() { return static_cast<float>(engine::Screen::Height()); }
    void PlayUntilGameOver() {
        Click("PlayButton");
        ASSERT_TRUE(RunUntil([&] { return Level().CurrentState() == State::GameOver; }, 120.0));
        ASSERT_TRUE(RunUntil([] { return Settled("GameOver"); }, 2.0));
    }
};

// The ball rolls straight into the first obstacles: each lost life flashes the screen
// red, shakes the drawn view and vibrates; the camera itself stays where it follows.
TEST_F(FeedbackTest, AHitThatCostsALifeFlashesShakesAndVibrates) {
    StartGame();
    engine::Camera& camera = *engine::Camera::Main();
    HitFeedback& feedback = *camera.Owner().GetComponent<HitFeedback>();
    const engine::Vector3 rest = camera.GetTransform().Position();
    engine::AndroidBridge::ClearCalls();
    Click("PlayButton");
    ASSERT_TRUE(RunUntil([&] { return Ball().Lives < 3; }, 60.0));
    EXPECT_GT(feedback.FlashAlpha(), 0.3f);
    EXPECT_NE(feedback.ShakeOffset(), engine::Vector2(0.0f)) << "no shake in the frame of the hit";
    Step(3);
    EXPECT_NE(camera.DrawOffset(), engine::Vector2(0.0f));
    int vibrations = 0;
    for (const engine::JavaCall& call : engine::AndroidBridge::Calls()) vibrations += call.method == "vibrate";
    EXPECT_EQ(vibrations, 1);
    StepSeconds(0.5);
    EXPECT_EQ(feedback.FlashAlpha(), 0.0f);
    EXPECT_EQ(camera.DrawOffset(), engine::Vector2(0.0f));
    EXPECT_EQ(camera.GetTransform().Position().x, rest.x);
    EXPECT_EQ(camera.GetTransform().Position().y, rest.y);
}

// The counter counts this run's coins only and grows for a moment at each one.
TEST_F(FeedbackTest, TheInRunCounterCountsTheRunsCoinsAndPopsOnEach) {
    StartGame();
    ValueField<int> coins{"COINS"};
    coins.Item()->Set(25);
    Click("PlayButton");
    Step();
    EXPECT_EQ(TextOf("RunCoinCount"), "0");
    coins.Item()->Set(26);
    Step();
    EXPECT_EQ(TextOf("RunCoinCount"), "1");
    EXPECT_GT(Find("RunCoins")->GetTransform().LocalScale().x, 1.2f);
    StepSeconds(0.4);
    EXPECT_EQ(Find("RunCoins")->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(FeedbackTest, ASpeedStepShowsABriefBanner) {
    StartGame();
    Click("PlayButton");
    auto& banner = *Find("SpeedUp")->GetComponent<engine::CanvasGroup>();
    Step();
    EXPECT_EQ(banner.Alpha(), 0.0f);
    Ball().timeRemaining += 2.0f;
    Step(12);
    EXPECT_GT(banner.Alpha(), 0.9f);
    StepSeconds(2.0);
    EXPECT_EQ(banner.Alpha(), 0.0f);
}

// The "+1" labels stand still while the game is paused: the pause screen hides them.
TEST_F(FeedbackTest, TheLabelsAreHiddenUnderThePauseScreen) {
    StartGame();
    Click("PlayButton");
    ASSERT_TRUE(RunUntil([&] { return Level().Score() >= 1; }, 20.0));
    auto& layer = *Find("PointsFeedbackLayer")->GetComponent<engine::CanvasGroup>();
    Step();
    EXPECT_EQ(layer.Alpha(), 1.0f);
    Click("PauseButton");
    Step();
    EXPECT_EQ(layer.Alpha(), 0.0f);
    Click("ResumeButton");
    Step();
    EXPECT_EQ(layer.Alpha(), 1.0f);
}

// NEW BEST only for a run above the best that stood when it started; the run's coins; and
// once the continue bar has run out, the card closes up with its top edge kept and the
// restart button right under the texts.
TEST_F(FeedbackTest, TheGameOverCardTellsANewBestTheRunsCoinsAndClosesUp) {
    StartGame();
    PlayUntilGameOver();
    const int score = Level().Score();
    ASSERT_GT(score, 0);
    EXPECT_TRUE(Shown("NewBest"));
    EXPECT_FALSE(Shown("ScoreCaption"));
    EXPECT_EQ(TextOf("RunCoinsText"), "+" + std::to_string(ValueField<int>{"COINS"}.Item()->Get()));

    const float top = RectOf("Best").Max().y;
    ASSERT_TRUE(RunUntil([] { return !Shown("ContinueBar") && Shown("GameOverRestart"); }, 8.0));
    Step();
    EXPECT_FLOAT_EQ(RectOf("Best").Max().y, top);
    const float gap = RectOf("GameOverCoins").Min().y - RectOf("GameOverRestart").Max().y;
    EXPECT_GE(gap, 0.0f);
    EXPECT_LT(gap, 0.05f * Height());

    // A run under the best is no new best.
    RestartProgram();
    MyGame::GameManager::SetBEST_SCORE(1000);
    PlayUntilGameOver();
    EXPECT_FALSE(Shown("NewBest"));
    EXPECT_TRUE(Shown("ScoreCaption"));
}

// The vibration switch and the steering slider sit beside music and sound; both are
// stored and come back when the program starts again; the slider's value scales a drag.
TEST_F(FeedbackTest, TheVibrationSwitchAndSteeringSliderAreStoredAndApplied) {
    StartGame();
    Click("SettingsButton");
    ASSERT_TRUE(RunUntil([] { return Settled("Settings"); }, 1.0));
    ValueField<bool> vibration{"VIBRATION"};
    ValueField<float> steering{"STEERING"};
    EXPECT_TRUE(vibration.Item()->Get());
    Click("VibrationButton");
    EXPECT_FALSE(vibration.Item()->Get());

    engine::SceneObject& track = *Find("SteeringSlider");
    const engine::Rect rect = RectOf("SteeringSlider");
    EXPECT_FLOAT_EQ(track.GetComponent<engine::Slider>()->Value(), 0.5f);
    ClickAt({rect.x + rect.width * 0.9f, rect.y + rect.height * 0.5f});
    EXPECT_NEAR(steering.Item()->Get(), 0.9f, 0.01f);

    RestartProgram();
    EXPECT_FALSE(vibration.Item()->Get());
    EXPECT_NEAR(steering.Item()->Get(), 0.9f, 0.01f);
    Click("SettingsButton");
    ASSERT_TRUE(RunUntil([] { return Settled("Settings"); }, 1.0));
    EXPECT_NEAR(Find("SteeringSlider")->GetComponent<engine::Slider>()->Value(), 0.9f, 0.01f);

    // A hit does not vibrate with the switch off.
    PressKey(engine::Key::Escape);
    ASSERT_TRUE(RunUntil([] { return !Shown("Settings"); }, 1.0));
    engine::AndroidBridge::ClearCalls();
    Click("PlayButton");
    ASSERT_TRUE(RunUntil([&] { return Ball().Lives < 3; }, 60.0));
    for (const engine::JavaCall& call : engine::AndroidBridge::Calls()) EXPECT_NE(call.method, "vibrate");
}

// Every button clicks, quietly, while sound effects are on.
TEST_F(FeedbackTest, AButtonClicks) {
    StartGame();
    Click("SettingsButton");
    bool clicked = false;
    for (engine::AudioSource* source : engine::SceneObject::FindObjectsOfType<engine::AudioSource>())
        if (source->Owner().Name() == "Clip" && source->Clip() && source->Clip()->Length() < 0.05f) clicked = true;
    EXPECT_TRUE(clicked);
}

}  // namespace
}  // namespace e2e
