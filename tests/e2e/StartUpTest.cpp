// The game as it starts: the build's first scene from the real content, its singletons and
// what they set up.

#include <gmock/gmock.h>

#include "economy/DailyRewardManager.h"
#include "economy/PlayerSkins.h"
#include "economy/ResourceManager.h"
#include "platform/app/Application.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "run/GameManager.h"
#include "tests/support/GameContentTest.h"

namespace {

// Points the scene loader at the shipped content folder and loads the scene listed at index 0, as
// the program does when it starts. Each test calls StartGame first, then steps at least one frame,
// and only then reads the singletons through their static Instance calls or the static reward
// calls.
class StartUpTest : public testing_support::GameContentTest {
protected:
    void StartGame() {
        auto source = std::make_shared<engine::FileSceneSource>(TEST_CONTENT_DIR);
        engine::Scenes::SetSource(source);
        engine::Scenes::LoadNow(source->NameAt(0));
    }
};

TEST_F(StartUpTest, TheFirstSceneRegistersTheSingletonsAndSetsTheFrameRate) {
    StartGame();
    StepFrames(3);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    ASSERT_TRUE(MyGame::GameManager::Instance());
    ASSERT_TRUE(ResourceManager::Instance());
    ASSERT_TRUE(Tavrin::DailyRewards::DailyRewardManager::Instance());
    // The manager's object sits in the persistent scene rather than the loaded one, which lets it
    // outlive the next scene load.
    EXPECT_EQ(&MyGame::GameManager::Instance()->Owner().GetScene(), &engine::Scenes::Persistent());
    EXPECT_EQ(ResourceManager::PlayerSkins(), engine::Resources::Load<PlayerSkins>("PlayerSkins"));
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(StartUpTest, LoadingTheFirstSceneAgainKeepsTheFirstSingletons) {
    StartGame();
    Step();
    // The raw pointer is kept only to compare identities after the reload.
    const MyGame::GameManager* first = MyGame::GameManager::Instance().Get();
    engine::Scenes::Load(0);
    // The frames let the load and the removal of a duplicate manager finish before the count.
    StepFrames(2);
    EXPECT_EQ(MyGame::GameManager::Instance().Get(), first);
    EXPECT_EQ(engine::SceneObject::FindObjectsOfType<MyGame::GameManager>().size(), 1u);
}

TEST_F(StartUpTest, AFreshPlayerCanCollectTheFirstDailyReward) {
    StartGame();
    Step();
    ASSERT_TRUE(Tavrin::DailyRewards::DailyRewardManager::HasPendingDailyReward());
    ASSERT_TRUE(Tavrin::DailyRewards::DailyRewardManager::GetReward(1));
    EXPECT_GT(ResourceManager::CoinsValue()->Get(), 0);
}

}  // namespace
