// The UI manager and the run panels over a real run: the menu, the in-run panel with its
// score and "+1" labels, the game-over panel with its continue bar, delayed restart and
// rating prompt, the continue countdown, pause, settings and the quit pop-up.

#include <gmock/gmock.h>

#include <map>

#include "level/PointsFeedback.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/app/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Lifetime.h"
#include "platform/storage/Json.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/GameManager.h"
#include "tests/support/UiInput.h"
#include "tests/ui/MainScreen.h"
#include "ui/ContinueWaitPanel.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/MenuPanel.h"
#include "ui/PauseButton.h"
#include "ui/PopUpPanel.h"
#include "ui/RatingPopUp.h"
#include "ui/SettingPanel.h"
#include "ui/SharedUIManager.h"
#include "ui/TimeOutProgressBar.h"

using engine::SceneObject;
using Game::LevelManager;
using testing_support::ClickOn;

namespace {

class RunPanelsTest : public ui_tests::MainScreenTest {
protected:
    void Click(std::string_view object) {
        ClickOn(Script(), object);
        StepFrames(2);
    }
    // From the menu into a run.
    void Play() {
        Click("PlayButton");
        ASSERT_EQ(manager->CurrentState(), LevelManager::State::Playing);
    }
    // Ends the run and waits until the game-over panel has settled.
    void DieAndWaitForGameOver() {
        player->Die();
        for (int i = 0; i < 200 && Ui().GameOverPanel()->CurrentShowState() != ShowState::Show; ++i) Step();
        ASSERT_EQ(Ui().GameOverPanel()->CurrentShowState(), ShowState::Show);
    }
    static ShowHidable& Panel(std::string_view object) { return *Object(object).GetComponent<ShowHidable>(); }
    static std::string TextOf(std::string_view object) { return Object(object).GetComponent<engine::Text>()->GetText(); }
};

TEST_F(RunPanelsTest, ARunGoesFromTheMenuThroughTheInRunPanelToTheGameOverScreen) {
    engine::StoredSettings::SetInt("BEST_SCORE", 1);
    LoadMain();
    EXPECT_TRUE(Panel("Menu").Showing());
    EXPECT_EQ(TextOf("BestScore"), "BEST 1");
    for (const char* hidden : {"GamePlay", "GameOver", "ContinueWait", "Settings", "Shop"}) EXPECT_FALSE(Panel(hidden).Showing()) << hidden;

    Play();
    EXPECT_FALSE(Panel("Menu").Showing());
    EXPECT_TRUE(Panel("GamePlay").Showing());
    ScoreTo(2);
    Step();
    EXPECT_EQ(TextOf("Score"), "Score: 2");

    player->Die();
    StepSeconds(0.95);
    EXPECT_TRUE(Panel("GamePlay").Showing());  // the game-over screen waits 1.0 s of game time
    EXPECT_FALSE(Panel("GameOver").Showing());
    StepSeconds(0.1);
    EXPECT_FALSE(Panel("GamePlay").Showing());
    EXPECT_TRUE(Panel("GameOver").Showing());
    EXPECT_EQ(TextOf("GameOverScore"), "2");
    EXPECT_EQ(TextOf("Best"), "BEST - 2");  // the new best, stored before the panel came
    EXPECT_TRUE(Active("ContinueBar"));
    EXPECT_FALSE(Active("GameOverRestart"));
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(RunPanelsTest, TheRestartButtonComesOneSecondAfterTheAnimatedPanelSettled) {
    LoadMain(true);
    Play();
    StepSeconds(0.5);  // the in-run panel's show animation
    player->Die();
    StepSeconds(1.0);
    ShowHidable& gameOver = Panel("GameOver");
    ASSERT_EQ(gameOver.CurrentShowState(), ShowState::ShowAnimation);
    StepSeconds(0.2);
    EXPECT_EQ(gameOver.CurrentShowState(), ShowState::ShowAnimation);  // a 0.3 s animation
    while (gameOver.CurrentShowState() != ShowState::Show) Step();

    StepSeconds(0.95);
    EXPECT_FALSE(Active("GameOverRestart"));
    StepSeconds(0.1);
    EXPECT_TRUE(Active("GameOverRestart"));
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(RunPanelsTest, TheContinueBarDrainsOverItsTimeThenDisappears) {
    LoadMain();
    Play();
    DieAndWaitForGameOver();
    auto& bar = Find<TimeOutProgressBar>();
    int timeOuts = 0;
    auto subscription = bar.TimeOut.Subscribe([&](TimeOutProgressBar& sender) {
        EXPECT_EQ(&sender, &bar);
        ++timeOuts;
    });
    EXPECT_FLOAT_EQ(bar.MaxTimeOut(), 2.0f);
    EXPECT_EQ(Object("ContinueBar").GetComponent<engine::Image>()->Type(), engine::ImageType::Filled);

    // Frames of 1/16 s add up exactly: the bar empties in its 32nd frame.
    StepSeconds(1.0, 0.0625);
    EXPECT_FLOAT_EQ(bar.CurrentTimeOut(), 1.0f);
    EXPECT_FLOAT_EQ(bar.Normalized(), 0.5f);
    EXPECT_TRUE(Active("ContinueBar"));
    StepSeconds(0.9375, 0.0625);
    EXPECT_TRUE(Active("ContinueBar"));
    EXPECT_EQ(timeOuts, 0);
    Step(0.0625);
    EXPECT_FALSE(Active("ContinueBar"));
    EXPECT_EQ(timeOuts, 1);
    EXPECT_TRUE(Panel("GameOver").Showing());  // only the bar goes
}

TEST_F(RunPanelsTest, AContinueCountsDownAndReturnsToTheRunAndTheFifthEndOffersNoContinue) {
    LoadMain();
    Play();
    for (int continues = 1; continues <= 4; ++continues) {
        DieAndWaitForGameOver();
        EXPECT_TRUE(Active("ContinueBar")) << continues;
        Click("ContinueButton");
        EXPECT_EQ(sdk->videosShown, continues);
        EXPECT_EQ(manager->ContinueCount(), continues);
        EXPECT_FALSE(Panel("GameOver").Showing());
        EXPECT_TRUE(Panel("ContinueWait").Showing());
        EXPECT_EQ(TextOf("Count"), "1");  // 1.0 s of grace, rounded up
        StepSeconds(0.5);
        EXPECT_EQ(TextOf("Count"), "1");
        StepSeconds(0.6);  // the grace is over, and in the frame after it the countdown hides
        EXPECT_FALSE(Panel("ContinueWait").Showing()) << continues;
        EXPECT_TRUE(Panel("GamePlay").Showing()) << continues;
        EXPECT_EQ(manager->CurrentState(), LevelManager::State::Playing);
    }
    Object("GameOverRestart").SetActive(false);  // as it was at the start of the scene
    DieAndWaitForGameOver();
    EXPECT_FALSE(Active("ContinueBar"));
    EXPECT_TRUE(Active("GameOverRestart"));  // at once: no continue is left
    EXPECT_EQ(ErrorCount(), 0u);
}

// The continue gives one life; losing it before the grace time is over ends the run as
// any other death does: the game-over screen a second later, and the next continue on offer.
TEST_F(RunPanelsTest, ADeathInTheGraceTimeEndsTheRunAsAnyOtherDeathDoes) {
    LoadMain(true);
    Play();
    int gameOvers = 0;
    auto counted = LevelManager::GameOver.Subscribe([&] { ++gameOvers; });
    DieAndWaitForGameOver();
    Click("ContinueButton");
    StepSeconds(0.3);
    ASSERT_TRUE(manager->TimeLeftToContinue());
    ASSERT_TRUE(Panel("ContinueWait").Showing());
    player->Die();  // the next group, reached within the second
    EXPECT_EQ(gameOvers, 2);
    EXPECT_FALSE(manager->TimeLeftToContinue());

    StepSeconds(1.5);  // well past where the grace would have ended
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::GameOver);
    EXPECT_FALSE(player->Owner().ActiveSelf());
    EXPECT_EQ(Panel("GameOver").CurrentShowState(), ShowState::Show);
    EXPECT_FALSE(Panel("ContinueWait").Showing());
    EXPECT_FALSE(Panel("GamePlay").Showing());
    EXPECT_TRUE(Active("ContinueBar"));  // one continue of four used

    Click("ContinueButton");
    EXPECT_EQ(manager->ContinueCount(), 2);
    StepSeconds(1.5);
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::Playing);
    EXPECT_TRUE(player->Active);
    EXPECT_TRUE(Panel("GamePlay").Showing());
    EXPECT_EQ(ErrorCount(), 0u);
}

// Whatever the scene's layout (here the continue button sits beside the bar, so it
// outlives it), the continue is granted only while it is on offer.
TEST_F(RunPanelsTest, NoContinueIsGrantedOnceTheOfferIsOver) {
    // The bar has run out.
    LoadMain(true);
    Play();
    DieAndWaitForGameOver();
    StepSeconds(2.1);
    ASSERT_FALSE(Active("ContinueBar"));
    Click("ContinueButton");
    EXPECT_EQ(manager->ContinueCount(), 0);
    EXPECT_EQ(sdk->videosShown, 0);

    // A second tap while the panel hides after the first.
    LoadMain(true);
    Play();
    DieAndWaitForGameOver();
    Click("ContinueButton");
    ASSERT_EQ(Panel("GameOver").CurrentShowState(), ShowState::HideAnimation);
    Click("ContinueButton");
    EXPECT_EQ(manager->ContinueCount(), 1);
    EXPECT_EQ(sdk->videosShown, 1);

    // Four continues used: the fifth end offers none, not even while its panel comes in
    // with the bar still up from the last offer.
    for (int continues = 2; continues <= 4; ++continues) {
        StepSeconds(1.5);
        DieAndWaitForGameOver();
        Click("ContinueButton");
        ASSERT_EQ(manager->ContinueCount(), continues);
    }
    StepSeconds(1.5);
    player->Die();
    StepSeconds(1.05);
    ASSERT_EQ(Panel("GameOver").CurrentShowState(), ShowState::ShowAnimation);
    ASSERT_TRUE(Active("ContinueBar"));
    Click("ContinueButton");
    EXPECT_EQ(manager->ContinueCount(), 4);
    EXPECT_EQ(sdk->videosShown, 4);
    EXPECT_EQ(ErrorCount(), 0u);
}

// Without the countdown's guard against hiding twice, its animated hide would start
// over every frame and the run would never come back on screen.
TEST_F(RunPanelsTest, TheAnimatedCountdownHidesOnceAndBringsTheRunBack) {
    LoadMain(true);
    Play();
    DieAndWaitForGameOver();
    Click("ContinueButton");
    StepSeconds(1.1);
    ASSERT_EQ(manager->CurrentState(), LevelManager::State::Playing);
    ASSERT_EQ(Panel("ContinueWait").CurrentShowState(), ShowState::HideAnimation);
    StepSeconds(0.35);
    EXPECT_EQ(Panel("ContinueWait").CurrentShowState(), ShowState::Hide);
    StepSeconds(0.35);
    EXPECT_EQ(Panel("GamePlay").CurrentShowState(), ShowState::Show);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(RunPanelsTest, ASecondTapOnPlayWhileTheMenuHidesStartsNoSecondRun) {
    LoadMain(true);
    int starts = 0;
    auto counted = LevelManager::GameStarted.Subscribe([&] { ++starts; });
    Click("PlayButton");
    ASSERT_EQ(Panel("Menu").CurrentShowState(), ShowState::HideAnimation);
    Click("PlayButton");
    StepSeconds(0.5);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(MyGame::GameManager::TOTAL_GAME_COUNT(), 1);
    EXPECT_FALSE(Panel("Menu").Showing());
    EXPECT_EQ(Panel("GamePlay").CurrentShowState(), ShowState::Show);
    EXPECT_EQ(ErrorCount(), 0u);
}

// What a game over schedules belongs to it: a continue within the first second takes
// away the restart button and the rating prompt it had coming, and the next game over
// schedules its own.
TEST_F(RunPanelsTest, AContinueCancelsTheRestartButtonAndRatingPromptOfTheScreenItLeaves) {
    Tavrin::Store::RatingPopUp::GameCountProvider = [] { return 100; };
    LoadMain();
    auto* prompt = SharedUIManager::RatingPopUp();
    ASSERT_NE(prompt, nullptr);
    Play();
    ScoreTo(1);
    DieAndWaitForGameOver();  // a new best: the prompt is due a second later
    StepSeconds(0.5);
    Click("ContinueButton");
    ASSERT_FALSE(Panel("GameOver").Showing());
    StepSeconds(1.5);  // past both scheduled times, in the grace time and the run after it
    EXPECT_FALSE(prompt->Showing()) << "the prompt came over the continued run";
    EXPECT_FALSE(Object("GameOverRestart").ActiveSelf());
    DieAndWaitForGameOver();
    StepSeconds(1.05);
    EXPECT_TRUE(Active("GameOverRestart"));
    EXPECT_TRUE(prompt->Showing());  // a tie with the best: this game over's own prompt
    Tavrin::Store::RatingPopUp::GameCountProvider = nullptr;
    EXPECT_EQ(ErrorCount(), 0u);
}

// The game-over screen comes a second after the last life; a new run started in that
// second (the in-run restart, also from a paused run) or a continue owns the screen from
// then on.
TEST_F(RunPanelsTest, ARestartInTheSecondBeforeTheGameOverScreenDropsTheOldRunsScreen) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "from a paused run" : "from a running one");
        LoadMain();
        Play();
        player->Die();
        StepSeconds(0.5);
        if (paused) Click("PauseButton");
        Click("RestartButton");
        ASSERT_EQ(manager->CurrentState(), LevelManager::State::Playing);
        if (paused) Click("PauseButton");
        StepSeconds(1.5);
        EXPECT_FALSE(Panel("GameOver").Showing()) << "the old run's game over came over the new run";
        EXPECT_TRUE(Panel("GamePlay").Showing());
        EXPECT_EQ(player->Lives, 3);
        // The new run's own end comes as any other.
        DieAndWaitForGameOver();
        EXPECT_FALSE(Panel("GamePlay").Showing());
        EXPECT_EQ(ErrorCount(), 0u);
    }
}

TEST_F(RunPanelsTest, TheGameOverScreenShowsThisRunsNumbersFromItsFirstFrame) {
    LoadMain(true);
    Play();
    for (int score : {2, 1}) {
        ScoreTo(score);
        player->Die();
        while (Panel("GameOver").CurrentShowState() != ShowState::ShowAnimation) Step();
        // The opening animation runs: the texts are this run's already.
        EXPECT_EQ(TextOf("GameOverScore"), std::to_string(score));
        EXPECT_EQ(TextOf("Best"), "BEST - 2");
        while (Panel("GameOver").CurrentShowState() != ShowState::Show) Step();
        if (score == 2) {
            StepSeconds(1.1);
            Click("GameOverRestart");  // reloads the scene: a second run with a lower score
            FindRun();
            Play();
        }
    }
    EXPECT_EQ(ErrorCount(), 0u);
}

// A prompt left up by the player is no reason for the next game over to fail.
TEST_F(RunPanelsTest, ARatingPromptThatIsUpAlreadyStaysAsItIs) {
    Tavrin::Store::RatingPopUp::GameCountProvider = [] { return 100; };
    LoadMain();
    auto* prompt = SharedUIManager::RatingPopUp();
    ASSERT_NE(prompt, nullptr);
    if (!prompt->Showing()) prompt->Show(false, nullptr);
    Play();
    ScoreTo(1);
    DieAndWaitForGameOver();
    StepSeconds(1.5);
    EXPECT_TRUE(prompt->Showing());
    EXPECT_TRUE(Active("GameOverRestart"));
    Tavrin::Store::RatingPopUp::GameCountProvider = nullptr;
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(RunPanelsTest, ContinueNeedsAnAdControllerAndAReadyVideo) {
    struct Case {
        const char* name;
        bool controller;
        bool video;
    };
    for (Case c : {Case{"no video ready", true, false}, Case{"no ad controller", false, true}}) {
        LoadMain();
        if (!c.controller) engine::DestroyImmediate(Object("Ads"));
        sdk->videoAvailable = c.video;
        Play();
        DieAndWaitForGameOver();
        Click("ContinueButton");
        EXPECT_EQ(sdk->videosShown, 0) << c.name;
        EXPECT_EQ(manager->ContinueCount(), 0) << c.name;
        EXPECT_TRUE(Panel("GameOver").Showing()) << c.name;
    }
}

TEST_F(RunPanelsTest, RestartingFromTheGameOverPanelAsksForAnInterstitialAndReloadsTheScene) {
    LoadMain();
    Play();
    DieAndWaitForGameOver();
    StepSeconds(1.0);
    engine::Ref<SceneObject> oldMenu = Object("Menu");
    const int shownBefore = sdk->interstitialsShown;  // the ad controller shows one at start-up
    Click("GameOverRestart");
    EXPECT_EQ(sdk->interstitialsShown, shownBefore + 1);
    EXPECT_FALSE(oldMenu);
    FindRun();
    EXPECT_TRUE(Panel("Menu").Showing());  // a fresh scene
    EXPECT_FALSE(Panel("GameOver").Showing());
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::None);
}

TEST_F(RunPanelsTest, TheInRunButtonsRestartInPlaceOrReturnToTheMenu) {
    LoadMain();
    Play();
    ScoreTo(3);
    Click("RestartButton");
    EXPECT_EQ(manager->Score(), 0);
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::Playing);
    EXPECT_TRUE(Panel("GamePlay").Showing());  // it stays up: no second show
    EXPECT_EQ(MyGame::GameManager::TOTAL_GAME_COUNT(), 2);
    EXPECT_EQ(ErrorCount(), 0u);

    engine::Ref<SceneObject> oldPanel = Object("GamePlay");
    Click("MainMenuButton");
    EXPECT_FALSE(oldPanel);
    FindRun();
    EXPECT_TRUE(Panel("Menu").Showing());
    EXPECT_FALSE(Panel("GamePlay").Showing());
}

// The label rises beside the ball, on its side of the screen, and drifts further out and
// up a little; wherever round the tube the point lies, it stays clear of the score at the
// top of the screen.
TEST_F(RunPanelsTest, APointIsMarkedByALabelBesideTheBallThatNeverReachesTheScore) {
    LoadMain();
    Play();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    struct Case {
        engine::Vector3 point;
        float side;  // +1 right of the ball, -1 left
    };
    for (Case c : {Case{{2.5f, -3.0f, 12.0f}, 1.0f}, Case{{-2.5f, -3.0f, 12.0f}, -1.0f},
                   Case{{2.5f, 3.9f, 12.0f}, 1.0f}, Case{{0.0f, 4.0f, 4.0f}, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        for (PointsFeedback* old : Object("GamePlay").GetComponentsInChildren<PointsFeedback>())
            engine::DestroyImmediate(old->Owner());
        LevelManager::Scored.Raise(Game::ScoreInfo{c.point, 1});
        auto labels = Object("GamePlay").GetComponentsInChildren<PointsFeedback>();
        ASSERT_EQ(labels.size(), 1u);
        PointsFeedback& label = *labels[0];
        EXPECT_TRUE(label.Owner().ActiveInHierarchy());
        EXPECT_EQ(label.Value(), 1);
        const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(c.point);
        const engine::Vector3 at = label.GetTransform().Position();
        if (std::abs(screen.x - width * 0.5f) > width * 0.05f) {
            EXPECT_GT((at.x - screen.x) * c.side, 0.0f);
            EXPECT_GT(label.Direction.x * c.side, 0.0f);
        }
        EXPECT_GT(label.Direction.y, 0.0f);
        // Its whole drift (0.3 s then 1 s, 150 and 120 of 1024 screen widths per unit of
        // the direction) ends below the score's box, which starts at the top fifth.
        const float rise = label.Direction.y * width * 270.0f / 1024.0f;
        EXPECT_LT(at.y + rise, height * 0.78f);
    }

    Panel("GamePlay").Hide(false, nullptr);
    LevelManager::Scored.Raise(Game::ScoreInfo{{2.5f, -3.0f, 12.0f}, 1});  // a hidden panel does not listen
    EXPECT_EQ(Object("GamePlay").GetComponentsInChildren<PointsFeedback>(true).size(), 1u);
}

// Sprite fields read from a scene file resolve to sprites made here.
void SetPauseSprites(Pause::PauseButton& button, engine::Sprite& running, engine::Sprite& paused) {
    struct Reader : engine::FieldReader {
        using FieldReader::FieldReader;
        std::map<std::string, engine::Object*> assets;
        engine::Object* LoadAsset(const std::string& path, const std::type_info&) override { return assets[path]; }
    } reader("test");
    reader.assets = {{"running", &running}, {"paused", &paused}};
    engine::FieldsOf<Pause::PauseButton>().Read(
        engine::ParseJson(R"({"_pauseEnableAndDisableSprites": [{"asset": "running"}, {"asset": "paused"}]})", "test"), button,
        reader);
}

TEST_F(RunPanelsTest, PauseFreezesEveryDelayAndASecondPressResumes) {
    LoadMain();
    engine::Sprite running(std::make_unique<engine::Texture>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
    engine::Sprite paused(std::make_unique<engine::Texture>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
    SetPauseSprites(Find<Pause::PauseButton>(), running, paused);
    auto* icon = Object("PauseButton").GetComponent<engine::Image>();
    Play();

    Click("PauseButton");  // the first press pauses
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(icon->GetSprite(), &paused);
    EXPECT_FALSE(Active("BackButton"));
    player->Die();
    StepSeconds(3.0);
    EXPECT_TRUE(Panel("GamePlay").Showing());  // the 1.0 s wait stands still
    EXPECT_FALSE(Panel("GameOver").Showing());

    Click("PauseButton");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(icon->GetSprite(), &running);
    EXPECT_TRUE(Active("BackButton"));
    StepSeconds(1.0);
    EXPECT_TRUE(Panel("GameOver").Showing());
}

TEST_F(RunPanelsTest, LeavingAPausedRunForTheMenuStartsTheNextSceneUnpaused) {
    LoadMain(true);
    Play();
    StepSeconds(0.5);
    Click("PauseButton");
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    Click("MainMenuButton");
    FindRun();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    Play();
    StepSeconds(0.5);
    EXPECT_FALSE(Panel("Menu").Showing());  // its hide animation has played
    EXPECT_EQ(Panel("GamePlay").CurrentShowState(), ShowState::Show);
    EXPECT_TRUE(Active("BackButton"));
    Click("PauseButton");  // the new button is unpaused: its first press pauses
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Click("PauseButton");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(ErrorCount(), 0u);
}

// A paused run left by the game-over restart, over the game's own test ad network: the
// interstitial holds game time still over the new scene until it closes, and the new
// scene then runs.
TEST_F(RunPanelsTest, ARestartFromAPausedRunUnderAnInterstitialRunsOnceTheAdCloses) {
    auto& network = dynamic_cast<engine::ads::TestAdNetwork&>(engine::InstallAds(GetEngine()));
    sdk = nullptr;  // the stand-in has gone
    LoadMain();
    StepSeconds(3.0);
    ASSERT_TRUE(network.IsInterstitialReady());
    Play();
    DieAndWaitForGameOver();
    StepSeconds(1.0);
    ASSERT_TRUE(Active("GameOverRestart"));
    Find<Pause::PauseButton>().OnPointerClick();  // as from a pause button shown over the game-over screen
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);

    Click("GameOverRestart");
    FindRun();
    ASSERT_TRUE(network.IsShowingFullScreenAd());
    ASSERT_EQ(manager->CurrentState(), LevelManager::State::None);  // the new scene
    const float shownAt = engine::Time::Now();
    StepSeconds(3.5);  // the interstitial's shortest showing
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::Now(), shownAt);
    Click(engine::ads::TestAdViews::InterstitialCloseName);
    EXPECT_FALSE(network.IsShowingFullScreenAd());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Play();
    Click("PauseButton");  // unpaused: the first press pauses
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(RunPanelsTest, ARunThatReachesTheBestScoreOffersTheRatingPromptASecondLater) {
    Tavrin::Store::RatingPopUp::GameCountProvider = [] { return 100; };
    struct Case {
        int storedBest;
        int score;
        bool prompt;
        const char* bestLabel;
    };
    for (Case c : {Case{2, 2, true, "BEST - 2"}, Case{3, 2, false, "BEST - 3"}, Case{1, 2, true, "BEST - 2"}}) {
        engine::StoredSettings::SetInt("BEST_SCORE", c.storedBest);
        LoadMain();
        auto* prompt = SharedUIManager::RatingPopUp();
        ASSERT_NE(prompt, nullptr);
        if (prompt->Showing()) prompt->Hide(false, nullptr);
        Play();
        ScoreTo(c.score);
        DieAndWaitForGameOver();
        EXPECT_EQ(TextOf("Best"), c.bestLabel);
        StepSeconds(0.95);
        EXPECT_FALSE(prompt->Showing()) << c.storedBest << " vs " << c.score;
        StepSeconds(0.1);
        EXPECT_EQ(prompt->Showing(), c.prompt) << c.storedBest << " vs " << c.score;
    }
    Tavrin::Store::RatingPopUp::GameCountProvider = nullptr;
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(RunPanelsTest, WithoutACountProviderTheRatingPromptNeverComes) {
    LoadMain();
    Play();
    DieAndWaitForGameOver();  // a first run beats the best of 0
    StepSeconds(1.5);
    EXPECT_FALSE(SharedUIManager::RatingPopUp()->Showing());
}

TEST_F(RunPanelsTest, PlayAndTheShopButtonPutTheSettingsAway) {
    LoadMain();
    Click("SettingsButton");
    EXPECT_TRUE(Panel("Settings").Showing());
    EXPECT_TRUE(Active("SettingsExtra"));
    Click("SettingsButton");  // already up: nothing happens
    EXPECT_EQ(ErrorCount(), 0u);
    Click("SkinButton");
    EXPECT_FALSE(Panel("Settings").Showing());
    EXPECT_FALSE(Active("SettingsExtra"));
    EXPECT_TRUE(Panel("Shop").Showing());
    EXPECT_TRUE(Panel("Menu").Showing());  // the shop opens over the menu

    Click("SettingsButton");
    Ui().MenuPanel()->OnClickPlay();
    EXPECT_FALSE(Panel("Settings").Showing());
    EXPECT_FALSE(Panel("Menu").Showing());
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::Playing);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(RunPanelsTest, TheSecondSettingsButtonTogglesThePanelPastItsShowSequence) {
    LoadMain(true);
    auto& settings = Find<SettingPanel>();
    int raised = 0;
    auto subscription = settings.ShowStateChanged().Subscribe([&](IShowHideable&, bool) { ++raised; });
    settings.OnClickSettings2();
    EXPECT_TRUE(settings.Showing());
    EXPECT_TRUE(Active("SettingsExtra"));  // dependent objects still follow
    EXPECT_EQ(settings.CurrentShowState(), ShowState::Hide);
    settings.OnClickSettings2();
    EXPECT_FALSE(settings.Showing());
    EXPECT_FALSE(Active("SettingsExtra"));
    EXPECT_EQ(settings.CurrentShowState(), ShowState::Hide);
    EXPECT_EQ(raised, 0);
}

TEST_F(RunPanelsTest, TheMenuBestScoreIsReadEachTimeTheMenuIsEnabled) {
    LoadMain();
    EXPECT_EQ(TextOf("BestScore"), "BEST 0");
    engine::StoredSettings::SetInt("BEST_SCORE", 42);
    auto& menu = *Ui().MenuPanel();
    menu.Hide(false, nullptr);
    menu.Show(false, nullptr);
    EXPECT_EQ(TextOf("BestScore"), "BEST 42");
}

TEST_F(RunPanelsTest, TheMenuExitButtonQuits) {
    LoadMain();
    Click("ExitButton");
    EXPECT_TRUE(GetEngine().QuitRequested());
}

TEST_F(RunPanelsTest, TheQuitPopUpClosesOnNoAndQuitsOnYes) {
    auto& object = SceneObject::Create("Quit");
    object.SetActive(false);
    auto& popUp = object.AddComponent<PopUpPanel>();
    popUp.Show(false, nullptr);
    popUp.OnClickedButtonNo();
    EXPECT_FALSE(popUp.Showing());
    EXPECT_FALSE(GetEngine().QuitRequested());
    popUp.OnClickedButton();
    EXPECT_TRUE(GetEngine().QuitRequested());
}

}  // namespace
