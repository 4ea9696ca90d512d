// The level streamer and its tiles: an endless chain laid ahead of the target and taken
// away behind it, built from scene content as a designer would set it up.

#include <gmock/gmock.h>

#include <fmt/format.h>

#include "level/CycleTile.h"
#include "level/LevelCreator.h"
#include "platform/scene/SceneFile.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

using engine::SceneObject;
using engine::Vector3;
using testing::ElementsAre;

namespace {

// A streamer with a start point, a target, and tile templates of length `length` (ids 0, 1
// and 2) kept under an inactive holder; template 2 carries three coin spots and a coin.
std::string LevelJson(float coverage, float startZ, float length, float coinProbability = 0.0f,
                      const char* selectorTemplates = R"([{"ref": 21}])") {
    return fmt::format(R"({{"objects": [
        {{"id": 1, "name": "Level", "components": [
            {{"type": "LevelCreator", "id": 2, "_coverage": {0}, "_startPointTrans": {{"ref": 3}},
              "_firstCycleTile": {{"ref": 11}}, "_templateSelector": {{"ref": 4}}, "_targetTransform": {{"ref": 5}}}},
            {{"id": 4, "type": "RandomLevelCreatorTemplateSelector", "_templates": {4}}}]}},
        {{"id": 3, "name": "StartPoint", "position": [0, 0, {1}]}},
        {{"id": 5, "name": "Target", "position": [0, 0, 0]}},
        {{"name": "Templates", "active": false, "children": [
            {{"id": 10, "name": "First", "components": [{{"type": "CycleTile", "id": 11, "_id": 0,
                "_startPoint": {{"ref": 12}}, "_endPoint": {{"ref": 13}}}}],
              "children": [{{"id": 12, "name": "Start"}}, {{"id": 13, "name": "End", "position": [0, 0, {2}]}}]}},
            {{"id": 20, "name": "Straight", "components": [{{"type": "CycleTile", "id": 21, "_id": 1,
                "_startPoint": {{"ref": 22}}, "_endPoint": {{"ref": 23}}}}],
              "children": [{{"id": 22, "name": "Start"}}, {{"id": 23, "name": "End", "position": [0, 0, {2}]}}]}},
            {{"id": 30, "name": "Coins", "components": [{{"type": "CycleTile", "id": 31, "_id": 2,
                "_startPoint": {{"ref": 32}}, "_endPoint": {{"ref": 33}}, "_coinTemplate": {{"ref": 40}},
                "_coinProbability": {3}, "_coinSpawnList": [{{"ref": 34}}, {{"ref": 35}}, {{"ref": 36}}]}}],
              "children": [{{"id": 32, "name": "Start", "position": [0, 0, -2]}}, {{"id": 33, "name": "End", "position": [0, 0, {5}]}},
                           {{"id": 34, "name": "Spot", "position": [0, -4, 1], "rotation": [0, 0, 30]}},
                           {{"id": 35, "name": "Spot", "position": [0, -4, 2], "rotation": [0, 0, 30]}},
                           {{"id": 36, "name": "Spot", "position": [0, -4, 3], "rotation": [0, 0, 30]}}]}},
            {{"id": 40, "name": "Coin"}}]}}]}})",
                       coverage, startZ, length, coinProbability, selectorTemplates, length - 2.0f);
}

class LevelStreamerTest : public testing_support::HeadlessTest {
protected:
    LevelCreator& Build(const std::string& json) {
        auto file = folder.Write("Level.json", json);
        engine::BuildSceneFile(file, engine::Scenes::Active(), folder.Path());
        streamer = SceneObject::Find("Level")->GetComponent<LevelCreator>();
        created = streamer->CreatedTile.Subscribe([this](ICycleTile& tile) {
            // When the event comes, the tile is placed and already last in the chain.
            EXPECT_EQ(streamer->Tiles().back().Get(), &tile);
            createdStarts.push_back(tile.Position().z);
        });
        removed = streamer->RemovedTile.Subscribe([this](ICycleTile& tile) { removedStarts.push_back(tile.Position().z); });
        return *streamer;
    }
    void MoveTarget(float z) { SceneObject::Find("Target")->GetTransform().SetPosition({0, 0, z}); }
    std::size_t TileCount() const { return streamer->Tiles().size(); }

    testing_support::TempFolder folder;
    LevelCreator* streamer = nullptr;
    engine::Subscription created, removed;
    std::vector<float> createdStarts, removedStarts;
};

TEST_F(LevelStreamerTest, StartingBuildsTheFirstChainBeforeItReturns) {
    struct Case {
        float coverage, startZ, length;
        std::size_t tiles;
    };
    // The smallest n of at least 1 with start + n * length - target >= coverage.
    const Case cases[] = {{0, 0, 10, 1}, {30, 0, 10, 3}, {31, 0, 10, 4}, {30, -5, 10, 4}, {5, 20, 10, 1}};
    for (const Case& c : cases) {
        RestartEngine();
        createdStarts.clear();
        Build(LevelJson(c.coverage, c.startZ, c.length)).StartCreating();
        EXPECT_EQ(TileCount(), c.tiles) << "coverage " << c.coverage << ", start " << c.startZ;
        EXPECT_EQ(createdStarts.size(), c.tiles);
        EXPECT_FLOAT_EQ(createdStarts.front(), c.startZ);
        for (std::size_t i = 1; i < createdStarts.size(); ++i) EXPECT_FLOAT_EQ(createdStarts[i], c.startZ + i * c.length);
    }
    EXPECT_EQ(streamer->LevelMap().front(), 0);  // the first tile of a chain is the first template
}

TEST_F(LevelStreamerTest, TheChainFollowsTheTargetAndEqualityChangesNothing) {
    Build(LevelJson(20, 0, 10)).StartCreating();
    EXPECT_EQ(TileCount(), 2u);  // front end at 20: exactly the coverage ahead
    MoveTarget(0.001f);
    Step();
    EXPECT_EQ(TileCount(), 3u);
    MoveTarget(30);  // the first tile's end (10) is exactly the coverage behind: kept
    Step();
    EXPECT_THAT(removedStarts, ElementsAre());
    MoveTarget(30.01f);
    Step();
    EXPECT_THAT(removedStarts, ElementsAre(0.0f));
}

TEST_F(LevelStreamerTest, AJumpAddsEveryMissingTileButRemovesOnePerFrame) {
    Build(LevelJson(10, 0, 10)).StartCreating();
    MoveTarget(100);
    Step();
    EXPECT_FLOAT_EQ(createdStarts.back(), 100.0f);  // the front now reaches 110
    EXPECT_EQ(removedStarts.size(), 1u);
    Step();
    Step();
    EXPECT_EQ(removedStarts.size(), 3u);
    EXPECT_EQ(streamer->LevelMap().size(), createdStarts.size());
}

TEST_F(LevelStreamerTest, ClearingKeepsTheMapAndANewChainStartsAtTheStartPoint) {
    Build(LevelJson(20, 0, 10)).StartCreating();
    MoveTarget(30);
    Step();
    std::size_t made = streamer->LevelMap().size();
    streamer->ClearLevel();
    EXPECT_TRUE(streamer->Tiles().empty());
    Step();
    EXPECT_FLOAT_EQ(streamer->Tiles().front()->Position().z, 0.0f);
    EXPECT_EQ(streamer->LevelMap()[made], 0);  // the first template again
    EXPECT_GT(streamer->LevelMap().size(), made);
}

TEST_F(LevelStreamerTest, NoTemplateOrStreamingOffLeavesTheChainAsItIs) {
    Build(LevelJson(10, 0, 10, 0.0f, "[]")).StartCreating();
    EXPECT_EQ(TileCount(), 1u);  // the selector never offers one
    MoveTarget(200);
    StepFrames(3);
    EXPECT_EQ(TileCount(), 1u);
    EXPECT_TRUE(removedStarts.empty());  // and so nothing is removed either

    RestartEngine();
    removedStarts.clear();
    Build(LevelJson(10, 0, 10)).StartCreating();
    streamer->StopCreating();
    MoveTarget(200);
    StepFrames(3);
    EXPECT_EQ(TileCount(), 1u);
    EXPECT_TRUE(removedStarts.empty());
}

TEST_F(LevelStreamerTest, ATileWithoutLengthStopsStreamingInsteadOfLoopingForever) {
    Build(LevelJson(10, 0, 0)).StartCreating();
    EXPECT_EQ(TileCount(), 1u);
    EXPECT_FALSE(streamer->IsCreating());
    EXPECT_TRUE(Logged("has no length", engine::LogLevel::Error));
}

TEST_F(LevelStreamerTest, ACoinIsPlacedAtASpotBeforeTheTilesMoveAndMovesWithIt) {
    Build(LevelJson(5, 50, 10, 1.0f, R"([{"ref": 31}])")).StartCreating();
    MoveTarget(61);
    Step();  // the second tile is a coin tile
    ASSERT_EQ(TileCount(), 2u);
    auto& tile = dynamic_cast<CycleTile&>(*streamer->Tiles().back());
    engine::Transform* coin = tile.GetTransform().Find("Coin");
    ASSERT_NE(coin, nullptr);
    // The tile's start marker sits 2 before its root, so the root stands at 62; a spot at
    // local z 1, 2 or 3 puts the coin between 63 and 65, down at y = -4, turned 30 degrees.
    EXPECT_THAT(coin->Position().z, testing::AnyOf(63.0f, 64.0f, 65.0f));
    EXPECT_FLOAT_EQ(coin->Position().y, -4.0f);
    EXPECT_NEAR(coin->EulerAngles().z, 30.0f, 1e-3f);
    EXPECT_TRUE(coin->Owner().ActiveInHierarchy());
}

TEST_F(LevelStreamerTest, CoinsComeByTheirProbabilityAndOnlyWhereThereAreSpots) {
    Build(LevelJson(200, 0, 10, 0.0f, R"([{"ref": 31}])")).StartCreating();
    for (std::size_t i = 1; i < TileCount(); ++i)
        EXPECT_EQ(dynamic_cast<CycleTile&>(*streamer->Tiles()[i]).GetTransform().Find("Coin"), nullptr);
}

TEST_F(LevelStreamerTest, ScoreRangesOpenOnNegativeBounds) {
    using Range = engine::Vector2Int;
    struct Case {
        Range range;
        int score;
        bool within;
    };
    const Case cases[] = {{{5, 10}, 4, false}, {{5, 10}, 5, true},  {{5, 10}, 9, true},    {{5, 10}, 10, false},
                          {{-1, 10}, -50, true}, {{-1, 10}, 10, false}, {{5, -1}, 1000, true}, {{5, -1}, 4, false},
                          {{-1, -1}, 0, true},  {{-1, 0}, 0, false},  {{-1, 0}, -1, true}};
    for (const Case& c : cases) {
        CycleTile::ScoreAndAngle entry{0.0f, c.range};
        EXPECT_EQ(entry.WithIn(c.score), c.within) << c.range.x << ".." << c.range.y << " at " << c.score;
    }
}

TEST_F(LevelStreamerTest, TilesMoveByTheirStartPointAndKeepTheirLength) {
    Build(LevelJson(0, 0, 12));
    SceneObject* templates = nullptr;  // inactive, so Find does not see it
    for (SceneObject* root : engine::Scenes::Active().Roots())
        if (root->Name() == "Templates") templates = root;
    ASSERT_NE(templates, nullptr);
    auto& tile = *templates->GetTransform().Find("Coins")->Owner().GetComponent<CycleTile>();
    EXPECT_FLOAT_EQ(tile.Size(), 12.0f);
    tile.SetPosition({3, 4, 100});
    EXPECT_EQ(tile.Position(), Vector3(3, 4, 100));
    tile.GetTransform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_NEAR(tile.Size(), 12.0f, 1e-4f);
    EXPECT_TRUE(tile.GetAnglesForScore(3).empty());  // no ranges: no angle for any score
}

}  // namespace
