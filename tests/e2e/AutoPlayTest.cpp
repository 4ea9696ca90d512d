// The bot through the real scenes, as --autoplay runs it: it gets past the loading screen
// and the menu by itself, steers through the tiles well into the harder ones, takes the
// continues the rewarded video offers, closes the ads and starts again from the game-over
// screen.

#include <gmock/gmock.h>

#include "bot/AutoPlayer.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "run/GameManager.h"
#include "tests/e2e/GameSession.h"

namespace e2e {
namespace {

using State = Game::LevelManager::State;

class AutoPlayTest : public GameTest {
protected:
    Bot::AutoPlayer& AddBot() {
        engine::SceneObject& object = engine::SceneObject::Create("AutoPlayer");
        Bot::AutoPlayer& bot = object.AddComponent<Bot::AutoPlayer>();
        bot.UseInput(&Script());
        engine::Scenes::KeepAcrossScenes(object);
        return bot;
    }
};

TEST_F(AutoPlayTest, TheBotPlaysRunAfterRunThroughTheScreensAndTheTiles) {
    StartGame(false, {540, 960}, false);
    Bot::AutoPlayer& bot = AddBot();
    ASSERT_TRUE(RunUntil([] { return Game::LevelManager::Instance() && Level().CurrentState() == State::Playing; }, 15.0))
        << "the bot did not press play";
    EXPECT_GT(bot.FirstPlayFrame(), 0);

    // It plays well into the tiles that appear from a score of 30 on.
    ASSERT_TRUE(RunUntil([] { return Level().Score() >= 30; }, 300.0)) << "the bot got to a score of " << Level().Score();
    EXPECT_EQ(Level().CurrentState(), State::Playing);

    // Its runs are long: here the ball dies whenever it rolls, until no continue is left.
    for (int death = 0; death <= Game::LevelManager::MAX_CONTINUE_COUNT; ++death) {
        ASSERT_TRUE(RunUntil([] { return Level().CurrentState() == State::Playing && Level().Player()->Active; }, 30.0))
            << "the bot did not take continue " << death;
        Level().Player()->Die();
    }
    // Every continue is taken, then the restart.
    const Game::LevelManager* first = &Level();
    ASSERT_TRUE(RunUntil([&] { return Game::LevelManager::Instance() != first; }, 600.0)) << "the bot never restarted";
    EXPECT_EQ(bot.RunsEnded(), 1);
    EXPECT_EQ(MyGame::GameManager::TOTAL_GAME_COUNT(), 1);
    ASSERT_TRUE(RunUntil([] { return Level().CurrentState() == State::Playing; }, 15.0))
        << "the bot did not get past the interstitial and the menu";
    EXPECT_EQ(MyGame::GameManager::TOTAL_GAME_COUNT(), 2);
    EXPECT_TRUE(engine::Log::Contains("Autoplay: run 1 ended"));
    EXPECT_TRUE(engine::Log::Contains("4 continues")) << "a rewarded video was ready for each continue";
}

}  // namespace
}  // namespace e2e
