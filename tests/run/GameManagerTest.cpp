// Game statistics, and the singleton rule that keeps the first instance of a type.

#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "base/Singleton.h"
#include "platform/app/Application.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/StoredSettings.h"
#include "run/GameManager.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScenes.h"

using engine::SceneObject;
using engine::Scenes;
using engine::StoredSettings;
using MyGame::GameManager;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class GameManagerTest : public testing_support::HeadlessTest {
protected:
    // The base set-up runs first, then the settings store is opened from this test's own data
    // folder, before the test body reads or writes a statistic.
    void SetUp() override {
        HeadlessTest::SetUp();
        data.OpenStore();
    }
    testing_support::TempDataFolder data;
};

TEST_F(GameManagerTest, AFreshDeviceHasNoBestScoreAndNoGamesPlayed) {
    EXPECT_EQ(GameManager::BEST_SCORE(), 0);
    EXPECT_EQ(GameManager::TOTAL_GAME_COUNT(), 0);
}

// Both refusals are covered against a stored best of 7: 5 is lower and 7 is equal, so neither is
// announced. Only 8 is stored and announced, which leaves exactly one entry in the list.
TEST_F(GameManagerTest, TheBestScoreOnlyRisesAndEachRiseIsAnnouncedOnce) {
    std::vector<int> announced;
    // Declared after the vector that its handler captures by reference, so it is destroyed first.
    engine::Subscription topScore = GameManager::TopScoreChanged.Subscribe([&](int best) { announced.push_back(best); });
    // Written straight to the store under the manager's key, so the starting best does not go
    // through the setter being tested.
    StoredSettings::SetInt("BEST_SCORE", 7);

    GameManager::SetBEST_SCORE(5);
    GameManager::SetBEST_SCORE(7);
    EXPECT_EQ(GameManager::BEST_SCORE(), 7);
    EXPECT_THAT(announced, IsEmpty());

    GameManager::SetBEST_SCORE(8);
    EXPECT_EQ(StoredSettings::GetInt("BEST_SCORE", 0), 8);
    EXPECT_THAT(announced, ElementsAre(8));
}

// Unlike the best score, the count may fall: after two increments give 2, writing 0 is accepted.
TEST_F(GameManagerTest, TheGameCountIsStoredAsWritten) {
    GameManager::SetTOTAL_GAME_COUNT(GameManager::TOTAL_GAME_COUNT() + 1);
    GameManager::SetTOTAL_GAME_COUNT(GameManager::TOTAL_GAME_COUNT() + 1);
    EXPECT_EQ(StoredSettings::GetInt("TOTAL_GAME_COUNT", 0), 2);
    GameManager::SetTOTAL_GAME_COUNT(0);
    EXPECT_EQ(GameManager::TOTAL_GAME_COUNT(), 0);
}

TEST_F(GameManagerTest, TheFirstInstanceSetsTheTargetFrameRate) {
    // Starts from a value other than 60, so the check below can only pass if adding the component
    // changed the rate.
    engine::Application::SetTargetFrameRate(-1);
    SceneObject::Create("Game").AddComponent<GameManager>();
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
}

// A singleton that counts its initialisations.
class Counter : public MyGame::Singleton<Counter> {
public:
    int initialised = 0;

protected:
    void OnInit() override {
        Singleton::OnInit();
        // Counted per object, so a kept instance still reads 1 after a later scene brings a second
        // Counter.
        ++initialised;
    }
};

class SingletonTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto scenes = std::make_shared<testing_support::TestScenes>();
        scenes->Add("First", [](engine::Scene&) { SceneObject::Create("Counter").AddComponent<Counter>(); });
        // This scene brings its own Counter, a duplicate if the first is still alive, and a plain
        // object that shows the scene was loaded.
        scenes->Add("Second", [](engine::Scene&) {
            SceneObject::Create("Level");
            SceneObject::Create("Counter").AddComponent<Counter>();
        });
        Scenes::SetSource(scenes);
    }
};

TEST_F(SingletonTest, TheFirstInstanceSurvivesSceneLoadsAndALaterOneRemovesItsObject) {
    Scenes::LoadNow("First");
    const engine::Ref<Counter> first = Counter::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->initialised, 1);
    // The object has left the scene that created it for the persistent one, so replacing "First"
    // does not take it away.
    EXPECT_EQ(&first->Owner().GetScene(), &Scenes::Persistent());

    Scenes::Load("Second");
    Step();  // the switch happens at the end of this frame, the duplicate goes at the end of the next
    Step();
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(first->initialised, 1);
    EXPECT_EQ(SceneObject::FindObjectsOfType<Counter>().size(), 1u);
    // Only the duplicate's own object is removed; the rest of the new scene stays.
    EXPECT_NE(SceneObject::Find("Level"), nullptr);
}

TEST_F(SingletonTest, OnceTheInstanceIsDestroyedTheNextOneTakesItsPlace) {
    auto& first = SceneObject::Create("A").AddComponent<Counter>();
    // Destroyed at once, with no frame stepped, so the instance must already be empty on the next
    // line.
    engine::DestroyImmediate(first.Owner());
    EXPECT_FALSE(Counter::Instance());

    auto& next = SceneObject::Create("B").AddComponent<Counter>();
    EXPECT_EQ(Counter::Instance().Get(), &next);
    EXPECT_EQ(next.initialised, 1);
}

}  // namespace
