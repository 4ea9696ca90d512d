// Scene switches, with and without the shared loading screen.

#include <gmock/gmock.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Animator.h"
#include "run/GameManager.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestScenes.h"
#include "ui/GameLoader.h"
#include "ui/HelpButton.h"
#include "ui/SharedUIManager.h"

using engine::SceneObject;
using engine::Scenes;
using MyGame::GameManager;

namespace {

template <class T>
void SetFields(T& component, const char* json, std::map<std::int64_t, engine::Object*> ids) {
    struct Reader : engine::FieldReader {
        using FieldReader::FieldReader;
        std::map<std::int64_t, engine::Object*> ids;
        engine::Object* FindById(std::int64_t id) override { return ids.count(id) ? ids[id] : nullptr; }
    } reader("test");
    reader.ids = std::move(ids);
    engine::FieldsOf<T>().Read(engine::ParseJson(json, "test"), component, reader);
}

class SceneLoadingTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto source = std::make_shared<testing_support::TestScenes>();
        source->Add("Loader", [](engine::Scene&) { SceneObject::Create("Loader").AddComponent<GameLoader>(); });
        source->Add("Main", [](engine::Scene&) { SceneObject::Create("Menu"); });
        source->Add("Tutorial", [](engine::Scene&) { SceneObject::Create("Lesson"); });
        Scenes::SetSource(source);
    }
    // The shared UI object with a loading panel whose "Show" and "Hide" last 0.3 s.
    LoadingPanel& SharedLoadingScreen() {
        auto& shared = SceneObject::Create("SharedUI");
        shared.SetActive(false);
        auto& panelObject = SceneObject::Create("Loading", &shared.GetTransform());
        panelObject.SetActive(false);
        auto& animator = panelObject.AddComponent<engine::Animator>();
        for (const char* name : {"Show", "Hide"}) {
            engine::AnimatorState state;
            state.name = name;
            state.length = 0.3f;
            animator.AddState(state);
        }
        auto& panel = panelObject.AddComponent<LoadingPanel>();
        panel.anim = animator;
        auto& manager = shared.AddComponent<SharedUIManager>();
        SetFields(manager, R"({"_loadingPanel": {"ref": 1}})", {{1, &panel}});
        shared.SetActive(true);
        return panel;
    }
};

TEST_F(SceneLoadingTest, WithoutALoadingScreenTheSwitchIsImmediate) {
    Scenes::LoadNow("Main");
    EXPECT_EQ(SharedUIManager::LoadingPanel(), nullptr);
    GameManager::LoadScene("Tutorial", true, 1.0f);  // asked for a loading screen, but there is none
    Step();
    EXPECT_EQ(Scenes::Active().Name(), "Tutorial");
}

TEST_F(SceneLoadingTest, TheLoadingScreenCoversTheSwitchAndHidesOverTheNewScene) {
    Scenes::LoadNow("Main");
    LoadingPanel& loading = SharedLoadingScreen();
    Step(0.1);
    GameManager::LoadScene("Tutorial", true, 2.0f);  // twice the speed: 0.15 s each way
    EXPECT_TRUE(loading.Showing());
    EXPECT_FLOAT_EQ(loading.Speed(), 2.0f);
    Step(0.1);
    EXPECT_EQ(Scenes::Active().Name(), "Main");  // still animating in
    StepFrames(2, 0.1);
    EXPECT_EQ(Scenes::Active().Name(), "Tutorial");  // switched when the show had ended
    EXPECT_EQ(loading.CurrentShowState(), ShowState::HideAnimation);  // and now hiding over it
    StepFrames(3, 0.1);
    EXPECT_EQ(loading.CurrentShowState(), ShowState::Hide);
    EXPECT_FLOAT_EQ(loading.Speed(), 2.0f);  // the speed stayed for the hide
}

// Help pressed while the loading screen still hides over the menu: the switch happens.
// And of two switches asked for while the screen animates in, the later one is made.
TEST_F(SceneLoadingTest, ASwitchAskedForWhileTheLoadingScreenIsUpIsNotLost) {
    Scenes::LoadNow("Main");
    LoadingPanel& loading = SharedLoadingScreen();
    std::vector<std::string> loaded;
    auto recorded = Scenes::SceneLoaded().Subscribe([&](engine::Scene& scene, engine::LoadMode) { loaded.push_back(scene.Name()); });
    GameManager::LoadScene("Tutorial", true, 2.0f);
    StepFrames(3, 0.1);
    ASSERT_EQ(Scenes::Active().Name(), "Tutorial");
    ASSERT_EQ(loading.CurrentShowState(), ShowState::HideAnimation);
    GameManager::LoadScene("Main", true, 2.0f);
    Step(0.1);
    EXPECT_EQ(Scenes::Active().Name(), "Main");  // at once, while the screen goes on hiding
    StepFrames(3, 0.1);
    EXPECT_EQ(loading.CurrentShowState(), ShowState::Hide);

    GameManager::LoadScene("Tutorial", true, 2.0f);
    Step(0.1);
    ASSERT_EQ(loading.CurrentShowState(), ShowState::ShowAnimation);
    GameManager::LoadScene("Loader", false, 1.0f);
    StepFrames(2, 0.1);
    EXPECT_EQ(Scenes::Active().Name(), "Loader");  // behind the screen, in place of the Tutorial
    StepFrames(4, 0.1);
    EXPECT_THAT(loaded, testing::ElementsAre("Tutorial", "Main", "Loader", "Main"));  // the loader opens Main
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SceneLoadingTest, ARestartSwitchesWithoutTheLoadingScreenEvenWhenThereIsOne) {
    Scenes::LoadNow("Main");
    LoadingPanel& loading = SharedLoadingScreen();
    GameManager::LoadScene(Scenes::Active().Name(), false, 1.0f);
    Step();
    EXPECT_FALSE(loading.Showing());
    EXPECT_NE(SceneObject::Find("Menu"), nullptr);
}

TEST_F(SceneLoadingTest, TheLoaderOpensMainAndTheHelpButtonOpensTheTutorial) {
    Scenes::LoadNow("Loader");
    StepFrames(2);
    EXPECT_EQ(Scenes::Active().Name(), "Main");
    SceneObject::Create("Help").AddComponent<HelpButton>().OnPointerClick();
    Step();
    EXPECT_EQ(Scenes::Active().Name(), "Tutorial");
}

}  // namespace
