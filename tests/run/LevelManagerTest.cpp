// The run controller: a run's state, scoring by obstacle groups passed, the end of a run,
// restarts and continues.

#include <gmock/gmock.h>

#include "economy/ResourceManager.h"
#include "level/CycleTile.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "run/GameManager.h"
#include "tests/run/RunFixture.h"

using Game::LevelManager;
using MyGame::GameManager;
using testing::ElementsAre;

namespace {

class LevelManagerTest : public run_tests::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        scoreChanged = LevelManager::ScoreChanged.Subscribe([this](int s) { events.push_back("ScoreChanged(" + std::to_string(s) + ")"); });
        scored = LevelManager::Scored.Subscribe([this](const Game::ScoreInfo& info) {
            events.push_back("Scored(" + std::to_string(info.Score) + ")");
            scoredAt.push_back(info.Point.z);
        });
        started = LevelManager::GameStarted.Subscribe([this] { events.push_back("GameStarted"); });
        over = LevelManager::GameOver.Subscribe([this] { events.push_back("GameOver"); });
        continued = LevelManager::ContinueRequested.Subscribe([this] {
            events.push_back("ContinueRequested");
            timeLeftAtContinue = manager->TimeLeftToContinue();
        });
    }
    std::vector<std::string> events;
    std::vector<float> scoredAt;
    std::optional<float> timeLeftAtContinue;
    engine::Subscription scoreChanged, scored, started, over, continued;
};

TEST_F(LevelManagerTest, TheFirstChainFillsTheQueueNearestFirst) {
    BuildRun();
    ASSERT_GE(manager->ObstacleGroups().size(), 4u);
    float last = -1e9f;
    for (const auto& group : manager->ObstacleGroups()) {
        EXPECT_GE(group->GetTransform().Position().z, last);  // the second template lists its far group first
        last = group->GetTransform().Position().z;
    }
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::None);
    EXPECT_FALSE(player->Active);
}

TEST_F(LevelManagerTest, TheVelocityRampFollowsTheScore) {
    BuildRun();
    struct Case {
        int score;
        float velocity;
    };
    for (Case c : {Case{0, 10}, Case{25, 15}, Case{50, 20}, Case{80, 20}}) {
        while (manager->Score() < c.score) {
            MovePlayerTo(manager->CurrentObstacleGroup()->GetTransform().Position().z + 1.0f);
            Step();
        }
        Step();
        EXPECT_FLOAT_EQ(player->ForwardVelocity, c.velocity) << "score " << c.score;
    }
}

TEST_F(LevelManagerTest, AGroupIsPassedWhenItLiesMoreThanSevenTenthsBehind) {
    BuildRun();
    const float firstGroup = manager->CurrentObstacleGroup()->GetTransform().Position().z;  // -5
    MovePlayerTo(firstGroup + 0.7f);
    Step();
    EXPECT_EQ(manager->Score(), 0);  // exactly 0.7 behind: not yet
    MovePlayerTo(firstGroup + 100.0f);  // every group behind now: one a frame
    Step();
    Step();
    EXPECT_EQ(manager->Score(), 2);
    EXPECT_THAT(events, ElementsAre("ScoreChanged(1)", "Scored(1)", "ScoreChanged(2)", "Scored(1)"));
    EXPECT_FLOAT_EQ(scoredAt[0], firstGroup + 100.0f);
}

TEST_F(LevelManagerTest, AStartCountsAGameAndADeathEndsTheRunOnce) {
    BuildRun();
    GameManager::SetBEST_SCORE(1);
    manager->StartTheGame();
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::Playing);
    EXPECT_EQ(GameManager::TOTAL_GAME_COUNT(), 1);
    EXPECT_TRUE(player->Active);
    MovePlayerTo(manager->CurrentObstacleGroup()->GetTransform().Position().z + 1.0f);
    Step();  // score 1: a tie with the best
    player->Die();
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::GameOver);
    EXPECT_TRUE(manager->BestScoreArchived());
    EXPECT_EQ(GameManager::BEST_SCORE(), 1);
    player->Died.Raise();  // a second death in game over changes nothing
    EXPECT_EQ(std::count(events.begin(), events.end(), "GameOver"), 1);
    EXPECT_EQ(events.front(), "GameStarted");
}

TEST_F(LevelManagerTest, ARestartClearsTheRunAndStartsANewOneInPlace) {
    BuildRun();
    manager->StartTheGame();
    MovePlayerTo(manager->CurrentObstacleGroup()->GetTransform().Position().z + 1.0f);
    Step();
    events.clear();
    std::vector<engine::Ref<engine::SceneObject>> groups;
    for (const auto& group : manager->ObstacleGroups()) groups.emplace_back(group->Owner());
    manager->RestartGame();
    EXPECT_THAT(events, ElementsAre("ScoreChanged(0)", "GameStarted"));
    EXPECT_EQ(GameManager::TOTAL_GAME_COUNT(), 2);
    EXPECT_EQ(player->Lives, 3);
    EXPECT_TRUE(manager->ObstacleGroups().empty());
    EXPECT_EQ(manager->ContinueCount(), 0);
    // The groups of the old run go at the end of the frame, not inside the call.
    for (const auto& group : groups) EXPECT_TRUE(group);
    Step();
    for (const auto& group : groups) EXPECT_FALSE(group);
}

TEST_F(LevelManagerTest, AGroupDestroyedByOthersLeavesTheQueueWithoutAPoint) {
    BuildRun();
    manager->StartTheGame();
    engine::Ref<engine::SceneObject> first = manager->CurrentObstacleGroup()->Owner();
    ObstacleGroup* second = manager->ObstacleGroups()[1].Get();
    engine::DestroyImmediate(*first);
    MovePlayerTo(second->GetTransform().Position().z + 1.0f);
    Step();
    EXPECT_EQ(manager->Score(), 1);  // the second group's point; the first never counted
    EXPECT_THAT(events, ElementsAre("GameStarted", "ScoreChanged(1)", "Scored(1)"));
    EXPECT_NE(manager->CurrentObstacleGroup(), second);
}

// A continue gives one life; losing it within the second of grace ends the run again,
// with the best score stored and GameOver raised, and the grace does not wake the player.
TEST_F(LevelManagerTest, ADeathInTheGraceTimeEndsTheRunAgain) {
    BuildRun();
    manager->StartTheGame();
    MovePlayerTo(manager->CurrentObstacleGroup()->GetTransform().Position().z + 1.0f);
    Step();  // 1 point
    player->Die();
    manager->ContinueTheGame();
    Step(0.25);
    events.clear();
    player->Die();
    EXPECT_THAT(events, ElementsAre("GameOver"));
    EXPECT_EQ(GameManager::BEST_SCORE(), 1);
    EXPECT_FALSE(manager->TimeLeftToContinue());
    StepFrames(8, 0.25);  // twice the grace time
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::GameOver);
    EXPECT_FALSE(player->Active);
    EXPECT_FALSE(player->Owner().ActiveSelf());
    player->Died.Raise();  // the run is over: a further death changes nothing
    EXPECT_THAT(events, ElementsAre("GameOver"));

    manager->ContinueTheGame();  // the next continue works as the first did
    EXPECT_EQ(manager->ContinueCount(), 2);
    StepFrames(5, 0.25);
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::Playing);
    EXPECT_TRUE(player->Active);
}

// A tile may carry its obstacle group on its root object: a continue (at once) or
// a restart (at the end of the frame) that destroys the group takes the tile along, and
// the streamer must go on without it.
TEST_F(LevelManagerTest, AGroupOnATilesRootTakesTheTileAlongAndTheTubeGoesOn) {
    for (const char* how : {"continue", "restart"}) {
        SCOPED_TRACE(how);
        RestartEngine();
        std::string json = run_tests::RunSceneJson();
        const std::string straight = R"({"type": "CycleTile", "id": 21)";
        json.insert(json.find(straight), R"({"type": "ObstacleGroup"}, )");
        BuildRun(json);
        LevelCreator& streamer = *engine::SceneObject::Find("Level")->GetComponent<LevelCreator>();
        int removed = 0;
        auto counted = streamer.RemovedTile.Subscribe([&](ICycleTile&) { ++removed; });
        manager->StartTheGame();
        // Past the first tile's two groups: the nearest is now the root of the tile after it.
        while (manager->Score() < 2) {
            MovePlayerTo(manager->CurrentObstacleGroup()->GetTransform().Position().z + 1.0f);
            Step();
        }
        engine::Ref<engine::SceneObject> tile = manager->CurrentObstacleGroup()->Owner();
        ASSERT_NE(tile->GetComponent<CycleTile>(), nullptr);
        if (std::string(how) == "continue") {
            player->Die();
            manager->ContinueTheGame();
        } else {
            manager->RestartGame();
        }
        Step();
        EXPECT_FALSE(tile);
        for (float z = 20.0f; z <= 200.0f; z += 5.0f) {
            MovePlayerTo(z);
            Step();
        }
        EXPECT_EQ(ErrorCount(), 0u);
        EXPECT_GT(removed, 3);  // tiles behind keep going
        for (const auto& live : streamer.Tiles()) EXPECT_TRUE(live);
        const ICycleTile& front = *streamer.Tiles().back();
        EXPECT_GE(front.Position().z + front.Size(), 200.0f + 30.0f);  // and the tube stays ahead
    }
}

TEST_F(LevelManagerTest, AContinueRemovesTheGroupHitAndGivesOneLifeAfterOneSecondOfGrace) {
    BuildRun();
    manager->StartTheGame();
    player->Die();
    ASSERT_EQ(manager->CurrentState(), LevelManager::State::GameOver);
    engine::Ref<engine::SceneObject> hit = manager->CurrentObstacleGroup()->Owner();
    Step(0.25);
    manager->ContinueTheGame();
    EXPECT_FALSE(hit);  // destroyed at once
    ASSERT_TRUE(timeLeftAtContinue);
    EXPECT_FLOAT_EQ(*timeLeftAtContinue, 0.75f);  // the routine's first pass ran before the event
    EXPECT_EQ(player->Lives, 1);
    EXPECT_TRUE(player->Active);
    EXPECT_TRUE(player->Owner().ActiveSelf());
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::GameOver);
    Step(0.25);
    Step(0.25);
    EXPECT_FLOAT_EQ(*manager->TimeLeftToContinue(), 0.25f);
    Step(0.25);  // reaches 0
    EXPECT_FLOAT_EQ(*manager->TimeLeftToContinue(), 0.0f);
    Step(0.25);  // the first frame after: playing again
    EXPECT_FALSE(manager->TimeLeftToContinue());
    EXPECT_EQ(manager->CurrentState(), LevelManager::State::Playing);
}

TEST_F(LevelManagerTest, FourContinuesAreAllowed) {
    BuildRun();
    for (int used = 0; used < 4; ++used) {
        EXPECT_TRUE(manager->AbleToContinue()) << used;
        manager->ContinueTheGame();
    }
    EXPECT_FALSE(manager->AbleToContinue());
}

TEST_F(LevelManagerTest, ASkinChangeDressesThePlayerButOnlyForPlayerSkins) {
    BuildRun();
    const auto skins = ResourceManager::GetSkins(SkinType::Player);
    ASSERT_GE(skins.size(), 2u);
    EXPECT_EQ(manager->PlayerSkin().Id(), skins[0]->Id());
    ResourceManager::SkinSelectionChanged.Raise(SkinType::Environment, skins[1]);
    EXPECT_EQ(manager->PlayerSkin().Id(), skins[0]->Id());
    ResourceManager::SetSelectedSkin(skins[1]->Id(), SkinType::Player);
    EXPECT_EQ(manager->PlayerSkin().Id(), skins[1]->Id());
}

}  // namespace
