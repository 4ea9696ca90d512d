// Tile choice by score: which templates are offered at a score, and how they are turned.

#include <gmock/gmock.h>

#include <map>

#include "level/CycleTile.h"
#include "level/LevelCreator.h"
#include "level/ScoreBasedLevelCreatorTemplateSelector.h"
#include "tests/run/RunFixture.h"

using engine::SceneObject;

namespace {

// Checks which tile template the selector offers at a given score, and at which z turn. Templates
// and selectors are built in code, with small readers that resolve their JSON references. The
// score is the run controller's own and is raised by moving the player past obstacle groups, so
// the run must be built before a test calls ReachScore. Most tests ask the selector directly; one
// puts it into a full run scene and lets the streamer call it.
class ScoreBasedSelectorTest : public run_tests::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        BuildRun();  // for the run controller's score
    }
    // A template with the given score ranges (JSON list of {angle, scoreRange}).
    CycleTile& Template(const std::string& name, const std::string& scoreAngles, engine::Vector3 euler = {0, 0, 0}) {
        auto& holder = SceneObject::Create(name + " holder");
        // The tile is switched on itself but inactive through its holder, so it serves as a
        // template and not as a live part of the scene.
        holder.SetActive(false);
        auto& object = SceneObject::Create(name, &holder.GetTransform());
        object.GetTransform().SetLocalEulerAngles(euler);
        auto& tile = object.AddComponent<CycleTile>();
        // A tile needs its two markers.
        auto& start = SceneObject::Create("Start", &object.GetTransform());
        auto& end = SceneObject::Create("End", &object.GetTransform());
        end.GetTransform().SetLocalPosition({0, 0, 10});
        struct Reader : engine::FieldReader {
            using FieldReader::FieldReader;
            engine::Object* markers[2] = {nullptr, nullptr};
            // Ids 1 and 2 stand for the start and end marker; another id resolves to null.
            engine::Object* FindById(std::int64_t id) override { return id == 1 || id == 2 ? markers[id - 1] : nullptr; }
        } reader("test");
        reader.markers[0] = &start.GetTransform();
        reader.markers[1] = &end.GetTransform();
        engine::FieldsOf<CycleTile>().Read(
            engine::ParseJson(R"({"_startPoint": {"ref": 1}, "_endPoint": {"ref": 2}, "_scoreAngles": )" + scoreAngles + "}", "test"),
            tile, reader);
        return tile;
    }
    ScoreBasedLevelCreatorTemplateSelector& Selector(const std::vector<CycleTile*>& templates) {
        auto& selector = SceneObject::Create("Selector").AddComponent<ScoreBasedLevelCreatorTemplateSelector>();
        struct Reader : engine::FieldReader {
            using FieldReader::FieldReader;
            std::vector<CycleTile*> tiles;
            // The id is the index in the list, without a bounds check, so only references written
            // by the loop below may be read.
            engine::Object* FindById(std::int64_t id) override { return tiles[static_cast<std::size_t>(id)]; }
        } reader("test");
        reader.tiles = templates;
        std::string list = "[";
        // Two templates give [{"ref": 0}, {"ref": 1}]. A template passed twice gets two entries,
        // which is how a test doubles its chance.
        for (std::size_t i = 0; i < templates.size(); ++i) list += (i ? ", " : "") + std::string(R"({"ref": )") + std::to_string(i) + "}";
        engine::FieldsOf<ScoreBasedLevelCreatorTemplateSelector>().Read(engine::ParseJson(R"({"_templates": )" + list + "]}", "test"),
                                                                       selector, reader);
        return selector;
    }
    void ReachScore(int score) {
        // Each round puts the player one unit past the current obstacle group and runs a frame so
        // that the pass can count. It needs a current group, and it ends only if the score keeps
        // rising. A score already reached changes nothing.
        while (manager->Score() < score) {
            MovePlayerTo(manager->CurrentObstacleGroup()->GetTransform().Position().z + 1.0f);
            Step();
        }
    }
};

TEST_F(ScoreBasedSelectorTest, TheScoreDecidesWhichTemplatesAreOffered) {
    CycleTile& early = Template("Early", R"([{"angle": 0, "scoreRange": [0, 10]}])");
    CycleTile& late = Template("Late", R"([{"angle": 0, "scoreRange": [10, -1]}])");
    CycleTile& never = Template("Never", "[]");
    auto& selector = Selector({&early, &late, &never});
    // The choice is random, so one draw could miss a wrong template; fifty make that unlikely.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(selector.GetSelectedTemplate(), &early);
    // At 10 the ranges meet: [0, 10] leaves out its upper bound and [10, -1] includes its lower
    // one, so exactly one template is allowed. The negative bound leaves the range open upwards.
    ReachScore(10);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(selector.GetSelectedTemplate(), &late);
}

// The score rises only by passing groups, which come with new tiles: a score that no
// template allows must not end the tube. The last template offered goes on, as it stood,
// with one warning per gap.
TEST_F(ScoreBasedSelectorTest, AScoreNoTemplateAllowsGoesOnWithTheLastOneOfferedAndWarnsOnce) {
    // Building the run may have logged already, and the warnings are counted below.
    engine::Log::ClearRecords();
    // The ranges leave the scores 2 and 3 without a template. The turn of 30 shows later that the
    // fallback keeps its angle.
    CycleTile& early = Template("Early", R"([{"angle": 30, "scoreRange": [0, 2]}])");
    CycleTile& late = Template("Late", R"([{"angle": 0, "scoreRange": [4, -1]}])");
    auto& selector = Selector({&early, &late});
    // This offer at score 0 is needed: it gives the selector a last template to go on with.
    EXPECT_EQ(selector.GetSelectedTemplate(), &early);
    ReachScore(2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(selector.GetSelectedTemplate(), &early);
    EXPECT_NEAR(early.GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);
    // Five draws in the gap, but one warning.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(Logged("No tile template of 'Selector' allows the score 2; the tube goes on with 'Early', the last one allowed.",
                       engine::LogLevel::Warning));
    ReachScore(4);
    EXPECT_EQ(selector.GetSelectedTemplate(), &late);
    // Leaving the gap adds no warning of its own.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);

    // Before any template was allowed there is nothing to go on with.
    EXPECT_EQ(Selector({&early}).GetSelectedTemplate(), nullptr);
    // The fallback belongs to each selector: this new one has never offered Early, although the
    // first one did.
    EXPECT_TRUE(Logged("No tile template of 'Selector' allows the score 4; no tile is added until one does.",
                       engine::LogLevel::Warning));
}

// Through the streamer: a gap in the content no longer stops the chain under the player.
TEST_F(ScoreBasedSelectorTest, TheTubeGoesOnThroughAScoreThatNoTemplateAllows) {
    // SetUp has already built a run, so the engine starts afresh before the changed scene is
    // built.
    RestartEngine();
    std::string json = run_tests::RunSceneJson();
    const std::string random = R"("type": "RandomLevelCreatorTemplateSelector")";
    // If the scene text no longer contains this string, find returns npos and replace throws, so
    // the test cannot go on with the wrong selector.
    json.replace(json.find(random), random.size(), R"("type": "ScoreBasedLevelCreatorTemplateSelector")");
    const std::string straight = R"("id": 21, "_id": 1,)";
    // The template is allowed for the scores 0 to 2 only, so from 3 on the chain depends on the
    // fallback.
    json.replace(json.find(straight), straight.size(), R"("id": 21, "_id": 1, "_scoreAngles": [{"angle": 0, "scoreRange": [0, 3]}],)");
    BuildRun(json);
    LevelCreator& streamer = *SceneObject::Find("Level")->GetComponent<LevelCreator>();
    manager->StartTheGame();
    // Small steps with a frame each let the score and the chain keep up with the player.
    for (float z = 0.0f; z <= 300.0f; z += 5.0f) {
        MovePlayerTo(z);
        Step();
    }
    EXPECT_GT(manager->Score(), 20);
    const ICycleTile& front = *streamer.Tiles().back();
    // The player stopped at 300, so the chain must still reach at least 30 units ahead.
    EXPECT_GE(front.Position().z + front.Size(), 330.0f);
    EXPECT_TRUE(Logged("No tile template of 'Level' allows the score ", engine::LogLevel::Warning));
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ScoreBasedSelectorTest, ChancesFollowTheListsAndOnlyTheZTurnIsReplaced) {
    // Both bounds are negative and so open: the template is allowed at any score, and only the
    // list decides the chances.
    CycleTile& twice = Template("Twice", R"([{"angle": 0, "scoreRange": [-1, -1]}])");
    CycleTile& once = Template("Once", R"([{"angle": 0, "scoreRange": [-1, -1]}])");
    // At score 0 all three ranges match, so 0 is drawn once in three and 90 twice in three. The
    // template's own turn of 45 is neither, so it would show up if it were kept.
    CycleTile& turning = Template("Turning",
                                  R"([{"angle": 0, "scoreRange": [0, 5]}, {"angle": 90, "scoreRange": [-1, 10]}, {"angle": 90, "scoreRange": [0, 100]}])",
                                  {20, 30, 45});
    auto& selector = Selector({&twice, &once, &twice});
    std::map<CycleTile*, int> picks;
    for (int i = 0; i < 3000; ++i) ++picks[static_cast<CycleTile*>(selector.GetSelectedTemplate())];
    // With 3000 draws the share's standard deviation is about 0.009, so a margin of 0.04 rarely
    // fails by chance.
    EXPECT_NEAR(picks[&twice] / 3000.0, 2.0 / 3.0, 0.04);

    auto& turner = Selector({&turning});
    std::map<int, int> angles;
    for (int i = 0; i < 3000; ++i) {
        turner.GetSelectedTemplate();
        engine::Vector3 euler = turning.GetTransform().LocalEulerAngles();
        EXPECT_NEAR(euler.x, 20.0f, 1e-2f);
        EXPECT_NEAR(euler.y, 30.0f, 1e-2f);
        // Rounding keeps a turn of 89.999 from being counted as 89.
        ++angles[static_cast<int>(std::lround(euler.z))];
    }
    EXPECT_EQ(angles.size(), 2u);
    EXPECT_NEAR(angles[90] / 3000.0, 2.0 / 3.0, 0.04);  // 90 is listed twice for the score
}

}  // namespace
