// The whole game through its real scenes and content, played headless through the same
// input a person gives it: the menu, a run with its points, coins and lives, the game-over
// screen, a continue through the rewarded video, a restart with its interstitial, the
// shop, the settings, the quit pop-up, pausing and the tutorial.

#include <gmock/gmock.h>

#include <set>
#include <string>

#include "audio/AudioSettings.h"
#include "economy/DailyRewardManager.h"
#include "economy/ResourceManager.h"
#include "platform/app/Application.h"
#include "level/ObstacleGroup.h"
#include "level/PointsFeedback.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ads/TestAdViews.h"
#include "platform/audio/AudioSource.h"
#include "platform/time/Time.h"
#include "run/GameManager.h"
#include "run/Player.h"
#include "tests/e2e/GameSession.h"
#include "ui/PauseButton.h"
#include "ui/SkinTileUI.h"

namespace e2e {
namespace {

using engine::ads::TestAdViews;
using State = Game::LevelManager::State;

// The helpers look everything up again at each call, because a restart or a scene change replaces
// the level, as the restart test checks by address. A reference kept from Level() or Ball() must
// not be used past such a change.
class GameFlowTest : public GameTest {
protected:
    int Coins() { return ResourceManager::CoinsValue()->Get(); }
    State RunState() { return Level().CurrentState(); }
    // Needs a loaded scene with a level and its ball: Level() throws when there is no level, and
    // the player pointer is dereferenced unchecked.
    Game::Player& Ball() { return *Level().Player(); }

    // Plays from the menu and lets the ball roll straight on until the run ends (the
    // first obstacles stand in its way).
    void PlayUntilGameOver() {
        // A failed ASSERT in here or in Click leaves just that helper, not the calling test. The
        // test is marked failed but runs on, so the first message is the one to read.
        Click("PlayButton");
        ASSERT_EQ(RunState(), State::Playing);
        // The limit is game time, about 7200 frames of 1/60 s, not time on the clock.
        ASSERT_TRUE(RunUntil([&] { return RunState() == State::GameOver; }, 120.0)) << "the run never ended";
    }

    // The shop's tile that shows `skinId`.
    engine::SceneObject& TileOf(const std::string& skinId) {
        // A tile that shows no skin is passed over by the null check before its id is read.
        for (auto* tile : engine::SceneObject::FindObjectsOfType<SkinTileUI>())
            if (tile->MViewModel().Skin && tile->MViewModel().Skin->Id() == skinId) return tile->Owner();
        // A reference cannot be null, so a missing tile throws, and GoogleTest reports that as a
        // failure of the running test.
        throw std::runtime_error("no tile of " + skinId);
    }
};

TEST_F(GameFlowTest, ARunFromTheMenuScoresCollectsLosesItsLivesAndEndsOnTheGameOverScreen) {
    StartGame();
    // Each test has a data folder of its own, so the stored best score starts at 0.
    EXPECT_EQ(TextOf("BestScore"), "BEST  0");
    Click("PlayButton");
    EXPECT_EQ(RunState(), State::Playing);
    // The game is counted when the run starts, not when it ends.
    EXPECT_EQ(MyGame::GameManager::TOTAL_GAME_COUNT(), 1);
    EXPECT_TRUE(RunUntil([] { return Shown("GamePlay") && !Shown("Menu"); }, 1.0));

    // The first tile lays a coin on the ball's way.
    EXPECT_TRUE(RunUntil([&] { return Coins() == 1; }, 5.0)) << "the first coin was not collected";

    // Each passed group scores a point and floats a "+1" from the ball.
    ASSERT_TRUE(RunUntil([&] { return Level().Score() >= 1; }, 10.0));
    // One more frame lets the score text and the floating label follow the score that RunUntil has
    // just seen change.
    Step();
    EXPECT_EQ(TextOf("Score"), "1");
    auto labels = engine::SceneObject::FindObjectsOfType<PointsFeedback>();
    // Must be an ASSERT: front() on an empty list is undefined.
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front()->GetComponentInChildren<engine::Text>()->GetText(), "+1");

    // Straight on, the obstacles take the three lives; the game-over screen comes a
    // second after the last.
    ASSERT_TRUE(RunUntil([&] { return RunState() == State::GameOver; }, 120.0));
    // Kept now, so that the stored best and both texts of the game-over screen are compared with
    // the score at the moment the run ended.
    const int score = Level().Score();
    EXPECT_FALSE(Shown("Heart1") || Shown("Heart2") || Shown("Heart3"));
    EXPECT_FALSE(Ball().Owner().ActiveSelf());
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), score);
    // Brackets the delay from both sides: after 0.9 s (54 frames) the screen must still be away,
    // and within the next 0.3 s it must be up, so it appears between about 0.9 and 1.2 s after the
    // run ends.
    StepSeconds(0.9);
    EXPECT_FALSE(Shown("GameOver"));
    EXPECT_TRUE(RunUntil([] { return Shown("GameOver"); }, 0.3));
    // Shown() holds as soon as the object is active; Settled() also waits for the show animation
    // to finish.
    EXPECT_TRUE(RunUntil([] { return Settled("GameOver"); }, 0.5));
    EXPECT_TRUE(Shown("ContinueBar"));
    EXPECT_EQ(TextOf("GameOverScore"), std::to_string(score));
    EXPECT_EQ(TextOf("Best"), "BEST - " + std::to_string(score));
    // The restart button comes later than the continue offer, so its absence is checked first and
    // its arrival after that.
    EXPECT_FALSE(Shown("GameOverRestart"));
    EXPECT_TRUE(RunUntil([] { return Shown("GameOverRestart"); }, 1.5));
}

TEST_F(GameFlowTest, AContinueWatchesTheVideoCountsDownAndRollsOnWithOneLifeUntilTheNextDeath) {
    StartGame();
    PlayUntilGameOver();
    ASSERT_TRUE(RunUntil([] { return Shown("ContinueButton"); }, 2.0));
    const int score = Level().Score();
    Click("ContinueButton");

    // The video plays with the game held still; the countdown waits behind it.
    EXPECT_TRUE(Shown(TestAdViews::VideoName));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // All three hold two frames after the click, with the video still playing: the continue is
    // counted and the ball revived with one life when the offer is taken, not when the video is
    // closed.
    EXPECT_EQ(Level().ContinueCount(), 1);
    EXPECT_TRUE(Ball().Active);
    EXPECT_EQ(Ball().Lives, 1);
    // Frames still run while the time scale is 0, so the wait panel can come up although game time
    // stands still.
    EXPECT_TRUE(RunUntil([] { return Shown("ContinueWait"); }, 0.5));
    EXPECT_EQ(TextOf("Countdown"), "1");
    ASSERT_TRUE(RunUntil([] { return Shown(TestAdViews::VideoCloseName); }, 10.0));
    Click(TestAdViews::VideoCloseName);
    // Closing the video is what lets game time run again, and the two frames stepped by Click are
    // enough for it.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // A second of grace, then the run goes on with the in-run screen and the last heart.
    EXPECT_EQ(RunState(), State::GameOver);
    ASSERT_TRUE(RunUntil([&] { return RunState() == State::Playing; }, 1.5));
    EXPECT_TRUE(RunUntil([] { return Shown("GamePlay") && !Shown("ContinueWait"); }, 1.0));
    EXPECT_TRUE(Shown("Heart3"));
    EXPECT_FALSE(Shown("Heart2"));
    // The continued run carries on from the score it had, rather than starting again at 0.
    EXPECT_EQ(Level().Score(), score);

    // The next hit ends the run again, and the offer comes back.
    ASSERT_TRUE(RunUntil([&] { return RunState() == State::GameOver; }, 120.0));
    EXPECT_TRUE(RunUntil([] { return Shown("GameOver") && Shown("ContinueButton"); }, 2.0));
}

TEST_F(GameFlowTest, RestartOnTheGameOverScreenShowsAnInterstitialAndReturnsToTheMenuWithTheBestScore) {
    StartGame();
    PlayUntilGameOver();
    const int score = Level().Score();
    // With a score of 0 the later check of the menu's best score could not tell a stored score
    // from a fresh start.
    ASSERT_GT(score, 0);
    ASSERT_TRUE(RunUntil([] { return Shown("GameOverRestart"); }, 3.0));
    // Kept just to compare addresses. The reload replaces this level, so the pointer must not be
    // dereferenced afterwards.
    const Game::LevelManager* before = &Level();
    Click("GameOverRestart");
    EXPECT_TRUE(Shown(TestAdViews::InterstitialName));
    // Instance() is tested before Level(), which throws while no level exists during the reload.
    ASSERT_TRUE(RunUntil([&] { return Game::LevelManager::Instance() && &Level() != before; }, 1.0));
    EXPECT_EQ(RunState(), State::None);
    EXPECT_TRUE(Shown("Menu"));
    Step();
    EXPECT_EQ(TextOf("BestScore"), "BEST  " + std::to_string(score));
    EXPECT_EQ(TextOf("GamesPlayed"), "GAMES PLAYED  1");
    // The interstitial opened in the old scene is still up over the reloaded menu, and its close
    // button comes only after a while. It has to be closed before the play button is clicked.
    ASSERT_TRUE(RunUntil([] { return Shown(TestAdViews::InterstitialCloseName); }, 5.0));
    Click(TestAdViews::InterstitialCloseName);
    EXPECT_FALSE(Shown(TestAdViews::InterstitialName));
    Click("PlayButton");
    EXPECT_EQ(RunState(), State::Playing);
}

TEST_F(GameFlowTest, EnterPlaysContinuesAndRestartsWithoutAPointer) {
    StartGame();
    PressKey(engine::Key::Enter);
    ASSERT_EQ(RunState(), State::Playing);
    ASSERT_TRUE(RunUntil([&] { return RunState() == State::GameOver; }, 120.0));
    // Waits for the restart button as well, so both choices are on offer and the key press shows
    // which one Enter prefers.
    ASSERT_TRUE(RunUntil([] { return Settled("GameOver") && Shown("GameOverRestart"); }, 3.0));
    PressKey(engine::Key::Enter);  // the continue offer is up: Enter takes it
    EXPECT_EQ(Level().ContinueCount(), 1);
    ASSERT_TRUE(RunUntil([] { return Shown(TestAdViews::VideoCloseName); }, 10.0));
    Click(TestAdViews::VideoCloseName);
    // The state alone is not enough here: during the grace time after the video it is still
    // GameOver, but with the ball active again. Asking for an inactive ball as well skips that
    // moment and waits for the second death.
    ASSERT_TRUE(RunUntil([&] { return RunState() == State::GameOver && !Level().Player()->Active; }, 120.0));
    // Nobody takes this second offer. The wait lasts until its bar has gone, because Enter would
    // otherwise take the continue again.
    ASSERT_TRUE(RunUntil([] { return Settled("GameOver") && !Shown("ContinueBar") && Shown("GameOverRestart"); }, 8.0));
    const Game::LevelManager* before = &Level();
    PressKey(engine::Key::Enter);  // the offer has run out: Enter restarts
    EXPECT_TRUE(RunUntil([&] { return Game::LevelManager::Instance() && &Level() != before; }, 1.0));
}

TEST_F(GameFlowTest, TheShopSellsASkinForCoinsRefusesOneTooDearAndDressesTheBallInTheNextRun) {
    StartGame();
    // 120 coins pay for the first skin at 100 and leave 20, too few for the second at 150, so one
    // sum covers both the sale and the refusal.
    ResourceManager::CoinsValue()->Set(120);
    Click("ShopButton");
    ASSERT_TRUE(RunUntil([] { return Shown("Shop"); }, 1.0));
    // Half a second of frames for the panel to come to rest, since the tiles are clicked at a
    // screen point computed from their present position.
    Step(30);

    ClickAt(CentreOf(TileOf("ember")));  // 100 coins
    // One click on a locked tile buys the skin, selects it and changes the ball already standing
    // in the menu scene; no separate step selects it.
    EXPECT_FALSE(ResourceManager::IsSkinLocked("ember"));
    EXPECT_EQ(Coins(), 20);
    EXPECT_EQ(ResourceManager::GetSelectedSkin(SkinType::Player), "ember");
    EXPECT_EQ(Ball().Skin().id, "ember");

    ClickAt(CentreOf(TileOf("ocean")));  // 150 coins
    EXPECT_TRUE(RunUntil([] { return Shown("NotEnoughCoins"); }, 0.5));
    // A refused sale must leave both sides untouched: the skin stays locked and the 20 coins stay.
    EXPECT_TRUE(ResourceManager::IsSkinLocked("ocean"));
    EXPECT_EQ(Coins(), 20);
    Step(20);
    Click("OkButton");
    EXPECT_TRUE(RunUntil([] { return !Shown("NotEnoughCoins"); }, 1.0));

    Click("BackButton");
    EXPECT_TRUE(RunUntil([] { return !Shown("Shop"); }, 1.0));
    // Coins and skin now have to come from the data folder, since the engine and its scenes are
    // built anew. Ball() and Level() refer to new objects from here on.
    RestartProgram();
    EXPECT_EQ(Coins(), 20);
    Click("PlayButton");
    EXPECT_EQ(Ball().Skin().id, "ember");
    auto* ember = dynamic_cast<const PlayerSkin*>(ResourceManager::GetSkinById("ember"));
    // The cast gives null when the skin is not a PlayerSkin, and the next check dereferences it.
    ASSERT_NE(ember, nullptr);
    // Compares the sprite itself, so a ball that has the right id but still wears another picture
    // fails.
    EXPECT_EQ(Ball().Skin().renderSprite.Get(), ember->renderSprite.Get());
}

TEST_F(GameFlowTest, TheSoundSwitchesAreKeptWhenTheProgramStartsAgain) {
    StartGame();
    Click("SettingsButton");
    ASSERT_TRUE(RunUntil([] { return Shown("Settings"); }, 1.0));
    Step(20);
    EXPECT_EQ(TextOf("Version"), "Version " + engine::Application::Version());
    // Belongs to the scene loaded now, so it is used only up to the restart below.
    auto* rolling = Ball().Owner().GetComponent<engine::AudioSource>();
    EXPECT_TRUE(rolling->IsPlaying()) << "the ball's own sound plays while sounds are on";
    Click("MusicButton");
    Click("SoundButton");
    // Channel 1 is the music and channel 0 the sound effects. The stored switches and the sources
    // that are playing are checked apart, because a switch could be saved without silencing
    // anything.
    EXPECT_FALSE(Tavrin::Audio::AudioSettings::IsEnable(1));
    EXPECT_FALSE(Tavrin::Audio::AudioSettings::IsEnable(0));
    EXPECT_FALSE(Find("Music")->GetComponent<engine::AudioSource>()->IsPlaying());
    EXPECT_FALSE(rolling->IsPlaying());

    RestartProgram();
    EXPECT_FALSE(Tavrin::Audio::AudioSettings::IsEnable(1));
    EXPECT_FALSE(Tavrin::Audio::AudioSettings::IsEnable(0));
    EXPECT_FALSE(Find("Music")->GetComponent<engine::AudioSource>()->IsPlaying());
    Click("SettingsButton");
    ASSERT_TRUE(RunUntil([] { return Shown("Settings"); }, 1.0));
    Step(20);
    // Only the music is switched back on. The button toggles, so this click also shows that the
    // restarted screen began from the stored "off".
    Click("MusicButton");
    EXPECT_TRUE(Tavrin::Audio::AudioSettings::IsEnable(1));
    EXPECT_TRUE(Find("Music")->GetComponent<engine::AudioSource>()->IsPlaying());
}

TEST_F(GameFlowTest, ADailyGiftWaitsForANewPlayerAndIsCollectedOnce) {
    StartGame();
    ASSERT_TRUE(Shown("GiftButton")) << "a new player has a gift waiting";
    // Read before collecting, while the gift is still pending; the panel's text and the coins are
    // both compared with it.
    const int amount = Tavrin::DailyRewards::DailyRewardManager::PendingRewardValue();
    ASSERT_GT(amount, 0);
    Click("GiftButton");
    ASSERT_TRUE(RunUntil([] { return Settled("DailyReward"); }, 1.0));
    EXPECT_EQ(TextOf("GiftCoins"), std::to_string(amount));
    Click("CollectButton");
    EXPECT_EQ(Coins(), amount);
    EXPECT_TRUE(RunUntil([] { return !Shown("DailyReward") && !Shown("GiftButton"); }, 2.0));

    RestartProgram();
    EXPECT_EQ(Coins(), amount);
    // An absence cannot be waited for, so the menu gets 1.5 s in which a button that was going to
    // appear would do so.
    StepSeconds(1.5);
    EXPECT_FALSE(Shown("GiftButton")) << "the next gift waits a day";
}

TEST_F(GameFlowTest, TheQuitPopUpAsksFirstAndTheBackKeyOpensIt) {
    StartGame();
    Click("QuitButton");
    ASSERT_TRUE(RunUntil([] { return Shown("QuitPopUp"); }, 1.0));
    // A third of a second for the pop-up's animation before its buttons are used.
    Step(20);
    Click("NoButton");
    EXPECT_TRUE(RunUntil([] { return !Shown("QuitPopUp"); }, 1.0));
    EXPECT_FALSE(GetEngine().QuitRequested());

    PressKey(engine::Key::Escape);
    ASSERT_TRUE(RunUntil([] { return Shown("QuitPopUp"); }, 1.0));
    Step(20);
    PressKey(engine::Key::Escape);  // back closes it again
    EXPECT_TRUE(RunUntil([] { return !Shown("QuitPopUp"); }, 1.0));
    PressKey(engine::Key::Escape);
    ASSERT_TRUE(RunUntil([] { return Shown("QuitPopUp"); }, 1.0));
    Step(20);
    Click("YesButton");
    // The test steps the frames itself, so the request does not end the engine, which can still be
    // asked here; TearDown stops it.
    EXPECT_TRUE(GetEngine().QuitRequested());
}

TEST_F(GameFlowTest, BackAndALostFocusPauseARunThatResumesOnlyWhenThePlayerSaysSo) {
    StartGame();
    Click("PlayButton");
    StepSeconds(1.0);
    PressKey(engine::Key::Escape);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("Paused"));
    PressKey(engine::Key::Escape);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("Paused"));

    // The frame between the two calls lets the game run once in the paused state before the window
    // comes back.
    Script().Pause(true);
    Step();
    Script().Pause(false);
    // A full second with the window back, so that a run resuming by itself would be noticed.
    StepSeconds(1.0);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the run waits for the player after the window comes back";
    EXPECT_TRUE(Shown("Paused"));
    Click("ResumeButton");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // Leaving a paused run for the menu starts the menu unpaused.
    PressKey(engine::Key::Escape);
    Click("MainMenuButton");
    ASSERT_TRUE(RunUntil([&] { return RunState() == State::None && Shown("Menu"); }, 2.0));
    // The time scale is one value for the whole process, not part of a scene, so a 0 left by the
    // pause would freeze the menu too.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// A player who does nothing sees the first hint, and only it, for as long as he waits:
// the ball rolls into the lesson's crates, which cost nothing and teach nothing.
TEST_F(GameFlowTest, AnIdleTutorialNeverEndsAndKeepsItsFirstHint) {
    StartGame();
    Click("HelpButton");
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Tutorial"; }, 3.0));
    Step();
    std::set<std::string> hints;
    for (int second = 0; second < 60 && ActiveScene() == "Tutorial"; ++second) {
        StepSeconds(1.0);
        hints.insert(TextOf("Hint"));
    }
    EXPECT_EQ(ActiveScene(), "Tutorial");
    ASSERT_EQ(hints.size(), 1u) << testing::PrintToString(hints);
    EXPECT_THAT(*hints.begin(), testing::HasSubstr("Drag sideways"));
    EXPECT_GT(Level().Score(), 2) << "the ball has rolled past crates meanwhile";
}

// The lessons in their order: a turn one way is not yet steering; a turn each way is.
// Then a crate in the ball's way steered around ends the tutorial, and the menu comes.
TEST_F(GameFlowTest, TheTutorialWaitsForATurnEachWayThenADodgeAndReturnsToTheMenu) {
    StartGame();
    Click("HelpButton");
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Tutorial"; }, 3.0));
    Step();
    EXPECT_THAT(TextOf("Hint"), testing::HasSubstr("Drag sideways"));
    EXPECT_EQ(MyGame::GameManager::TOTAL_GAME_COUNT(), 0) << "the tutorial is no game";
    auto hold = [&](engine::Key key, double seconds) {
        Script().KeyDown(key);
        StepSeconds(seconds);
        Script().KeyUp(key);
        StepSeconds(0.3);
    };
    hold(engine::Key::Left, 0.6);
    EXPECT_THAT(TextOf("Hint"), testing::HasSubstr("Drag sideways")) << "one way only";
    hold(engine::Key::Right, 0.6);
    EXPECT_THAT(TextOf("Hint"), testing::HasSubstr("coins"));
    ASSERT_TRUE(RunUntil([] { return TextOf("Hint").find("crates") != std::string::npos; }, 6.0));

    // Steer away from whatever comes near on the ball's line, as a player would.
    bool held = false;
    auto dodge = [&] {
        const Game::Player& ball = *Level().Player();
        const engine::Vector3 at = ball.GetTransform().Position();
        bool inTheWay = false;
        if (const ObstacleGroup* ahead = Level().CurrentObstacleGroup()) {
            const float distance = ahead->GetTransform().Position().z - at.z;
            for (const auto* box : ahead->Owner().GetComponentsInChildren<engine::BoxCollider>()) {
                const engine::Vector3 centre = box->WorldCenter();
                if (distance < 20.0f && glm::length(engine::Vector2(centre.x - at.x, centre.y - at.y)) < 2.4f) inTheWay = true;
            }
        }
        if (inTheWay != held) {
            if (inTheWay) Script().KeyDown(engine::Key::Right);
            else Script().KeyUp(engine::Key::Right);
            held = inTheWay;
        }
        return TextOf("Hint").find("Well done") != std::string::npos;
    };
    ASSERT_TRUE(RunUntil(dodge, 60.0)) << "no dodge was seen; the hint is: " << TextOf("Hint");
    if (held) Script().KeyUp(engine::Key::Right);
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Main"; }, 5.0)) << "the tutorial never ended";
    // The main scene's start offers the interstitial that has loaded meanwhile; the game
    // waits behind it.
    ASSERT_TRUE(RunUntil([] { return Shown(TestAdViews::InterstitialCloseName); }, 5.0));
    Click(TestAdViews::InterstitialCloseName);
    EXPECT_TRUE(RunUntil(OnMenu, 3.0));
    EXPECT_EQ(MyGame::GameManager::BEST_SCORE(), 0);
}

// The phone's back button (Escape) and the pause key leave the tutorial as SKIP does.
TEST_F(GameFlowTest, BackAndPauseInTheTutorialLeaveAsItsButtonDoes) {
    StartGame();
    for (engine::Key key : {engine::Key::Escape, engine::Key::Pause}) {
        SCOPED_TRACE(key == engine::Key::Escape ? "Escape" : "Pause");
        Click("HelpButton");
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Tutorial" && Shown("DoneButton"); }, 3.0));
        StepSeconds(0.5);
        PressKey(key);
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Main"; }, 3.0)) << "back did not leave the tutorial";
        // The main scene's start may offer an interstitial; it goes before the next lap.
        if (RunUntil([] { return Shown(TestAdViews::InterstitialCloseName); }, 5.0)) Click(TestAdViews::InterstitialCloseName);
        ASSERT_TRUE(RunUntil(OnMenu, 3.0));
    }
}

// Back while a full-screen ad is up goes to the ad, as on a phone: nothing while the ad
// may not be closed yet, a close once it may; the game below never sees it (no pause of
// the run under a video, no quit pop-up behind an interstitial on the menu).
TEST_F(GameFlowTest, BackWhileAFullScreenAdIsUpGoesToTheAd) {
    StartGame();
    PlayUntilGameOver();
    ASSERT_TRUE(RunUntil([] { return Shown("ContinueButton"); }, 2.0));
    Click("ContinueButton");
    ASSERT_TRUE(Shown(TestAdViews::VideoName));
    StepSeconds(1.0);
    PressKey(engine::Key::Escape);
    EXPECT_TRUE(Shown(TestAdViews::VideoName)) << "back closed a video that may not be closed yet";
    EXPECT_FALSE(Shown("Paused"));
    ASSERT_TRUE(RunUntil([] { return Shown(TestAdViews::VideoCloseName); }, 10.0));
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(Shown(TestAdViews::VideoName));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return RunState() == State::Playing; }, 1.5));
    StepSeconds(0.5);
    EXPECT_FALSE(Shown("Paused")) << "the back key reached the run under the video";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // The restart's interstitial comes over the menu.
    ASSERT_TRUE(RunUntil([&] { return RunState() == State::GameOver; }, 120.0));
    ASSERT_TRUE(RunUntil([] { return Shown("GameOverRestart"); }, 3.0));
    Click("GameOverRestart");
    ASSERT_TRUE(RunUntil([] { return Shown(TestAdViews::InterstitialName); }, 3.0));
    PressKey(engine::Key::Escape);
    EXPECT_TRUE(Shown(TestAdViews::InterstitialName));
    ASSERT_TRUE(RunUntil([] { return Shown(TestAdViews::InterstitialCloseName); }, 5.0));
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(Shown(TestAdViews::InterstitialName));
    ASSERT_TRUE(RunUntil(OnMenu, 3.0));
    StepSeconds(0.5);
    EXPECT_FALSE(Shown("QuitPopUp")) << "the back key reached the menu behind the interstitial";
}

TEST_F(GameFlowTest, TheTutorialsButtonLeavesAtOnce) {
    StartGame();
    Click("HelpButton");
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Tutorial" && Shown("DoneButton"); }, 3.0));
    // Half a second for the screen to come to rest before its button is clicked.
    StepSeconds(0.5);
    Click("DoneButton");
    // The short limit is the point: the full tutorial is given up to 60 s in the test above, the
    // button 3 s.
    EXPECT_TRUE(RunUntil([] { return ActiveScene() == "Main"; }, 3.0));
}

}  // namespace
}  // namespace e2e
