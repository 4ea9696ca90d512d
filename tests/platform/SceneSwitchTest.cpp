// Scene switches: what is built, destroyed and raised when a frame ends with a scene load.

#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "platform/core/Errors.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Probe.h"
#include "tests/support/TestScenes.h"

using engine::LoadMode;
using engine::Scene;
using engine::Scenes;
using engine::SceneObject;
using testing::ElementsAre;
using testing_support::Probe;

namespace scene_switch_test {

// Listens to SceneLoaded while enabled, the way game code subscribes to engine events.
class SceneListener : public engine::Behaviour {
public:
    std::function<void(Scene&)> onLoaded;

protected:
    void OnEnable() override {
        _loaded = Scenes::SceneLoaded().Subscribe([this](Scene& scene, LoadMode) {
            if (onLoaded) onLoaded(scene);
        });
    }
    void OnDisable() override { _loaded.Reset(); }

private:
    engine::Subscription _loaded;
};

class SceneSwitchTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Probe::Entries().clear();
        _source = std::make_shared<testing_support::TestScenes>();
        Scenes::SetSource(_source);
        _loadedEvents = Scenes::SceneLoaded().Subscribe([this](Scene& scene, LoadMode mode) {
            loaded.push_back(scene.Name() + (mode == LoadMode::Single ? "/Single" : "/Additive"));
        });
    }

    // A scene that records when it is built and holds one object with a probe per name.
    void AddScene(const std::string& name, std::vector<std::string> objects = {}) {
        _source->Add(name, [this, name, objects](Scene&) {
            built.push_back(name);
            for (const std::string& object : objects) SceneObject::Create(object).AddComponent<Probe>();
        });
    }
    void AddScene(const std::string& name, std::function<void()> build) {
        _source->Add(name, [this, name, build](Scene&) {
            built.push_back(name);
            build();
        });
    }
    static SceneObject& Kept(const std::string& name) {
        auto& object = SceneObject::Create(name);
        Scenes::KeepAcrossScenes(object);
        return object;
    }
    static std::vector<std::string> LoadedScenes() {
        std::vector<std::string> names;
        for (int i = 0; i < Scenes::LoadedCount(); ++i) names.push_back(Scenes::LoadedAt(i).Name());
        return names;
    }

    std::vector<std::string> built;   // scenes in the order they were built
    std::vector<std::string> loaded;  // SceneLoaded, in order: "name/mode"

private:
    std::shared_ptr<testing_support::TestScenes> _source;
    engine::Subscription _loadedEvents;
};

TEST_F(SceneSwitchTest, ADestroyAskedForDuringTheSwitchTakesEffectInThatSameFrame) {
    // Three ways a new scene's object is destroyed while the switch is carried out: by
    // itself in OnCreate (a singleton's duplicate) or OnEnable, and by a SceneLoaded handler.
    AddScene("Start");
    AddScene("Level", [] {
        SceneObject::Create("ByCreate").AddComponent<Probe>().actions["OnCreate"] = [](Probe& self) {
            engine::Destroy(self.Owner());
        };
        SceneObject::Create("ByEnable").AddComponent<Probe>().actions["OnEnable"] = [](Probe& self) {
            engine::Destroy(self.Owner());
        };
        SceneObject::Create("ByHandler").AddComponent<Probe>();
    });
    Scenes::LoadNow("Start");
    Kept("Director").AddComponent<SceneListener>().onLoaded = [](Scene&) {
        if (SceneObject* victim = SceneObject::Find("ByHandler")) engine::Destroy(*victim);
    };

    Scenes::Load("Level");
    Step();
    for (const char* name : {"ByCreate", "ByEnable", "ByHandler"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SceneObject::Find(name), nullptr);
        // No OnStart and no frame hook: the object went before the frame ended.
        EXPECT_THAT(Probe::HooksOf(name), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnDestroy"));
    }
    Step();
    EXPECT_EQ(Probe::HooksOf("ByCreate").size(), 4u);
}

TEST_F(SceneSwitchTest, AFailingSceneLoadedHandlerIsLoggedWithItsOwnerAndTheOthersStillHear) {
    AddScene("Start");
    AddScene("Level");
    Scenes::LoadNow("Start");
    Kept("Music").AddComponent<SceneListener>().onLoaded = [](Scene&) {
        throw engine::InvalidOperationError("no music for this scene");
    };
    auto unowned = Scenes::SceneLoaded().Subscribe([](Scene&, LoadMode) { throw 42; });
    std::vector<std::string> later;
    auto last = Scenes::SceneLoaded().Subscribe([&](Scene& scene, LoadMode) { later.push_back(scene.Name()); });

    Scenes::Load("Level");
    EXPECT_NO_THROW(Step());
    EXPECT_TRUE(Logged("SceneListener.SceneLoaded on 'Music' failed: no music for this scene", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("A SceneLoaded handler failed: unknown error", engine::LogLevel::Error));
    EXPECT_THAT(later, ElementsAre("Level"));
    EXPECT_THAT(loaded, ElementsAre("Start/Single", "Level/Single"));
    EXPECT_EQ(Scenes::Active().Name(), "Level");
    EXPECT_NO_THROW(Step());
}

TEST_F(SceneSwitchTest, TheLastLoadOfAFrameWinsAndAnAdditiveLoadIsKept) {
    struct Case {
        std::vector<std::pair<std::string, LoadMode>> requests;
        std::vector<std::string> built, loaded, scenes;
    };
    const Case cases[] = {
        {{{"Second", LoadMode::Single}, {"Third", LoadMode::Single}}, {"Third"}, {"Third/Single"}, {"Third"}},
        // The additive scene joins the scene that the single load switches to.
        {{{"Extra", LoadMode::Additive}, {"Third", LoadMode::Single}},
         {"Third", "Extra"},
         {"Third/Single", "Extra/Additive"},
         {"Third", "Extra"}},
        {{{"Second", LoadMode::Single}, {"Extra", LoadMode::Additive}, {"Third", LoadMode::Single}},
         {"Third", "Extra"},
         {"Third/Single", "Extra/Additive"},
         {"Third", "Extra"}},
        {{{"Third", LoadMode::Single}, {"Extra", LoadMode::Additive}},
         {"Third", "Extra"},
         {"Third/Single", "Extra/Additive"},
         {"Third", "Extra"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.built));
        SetUp();
        AddScene("First", {"Old"});
        AddScene("Second", {"Between"});
        AddScene("Third", {"New"});
        AddScene("Extra", {"Added"});
        Scenes::LoadNow("First");
        built.clear();
        loaded.clear();

        for (const auto& [name, mode] : c.requests) Scenes::Load(name, mode);
        Step();
        EXPECT_EQ(built, c.built);
        EXPECT_EQ(loaded, c.loaded);
        EXPECT_EQ(LoadedScenes(), c.scenes);
        EXPECT_EQ(Scenes::Active().Name(), "Third");
        EXPECT_TRUE(Probe::HooksOf("Between").empty());
        EXPECT_THAT(Probe::HooksOf("Old"), testing::Contains("OnDestroy"));
    }
}

TEST_F(SceneSwitchTest, AnObjectMadeWhileTheOldScenesGoGoesWithThem) {
    // Base is the active scene, so what Extra's OnDestroy makes lands in Base after Base was
    // emptied. It must not outlive its scene.
    AddScene("Base", {"Floor"});
    AddScene("Extra", [] {
        SceneObject::Create("Maker").AddComponent<Probe>().actions["OnDestroy"] = [](Probe&) {
            SceneObject::Create("Straggler").AddComponent<Probe>();
        };
    });
    AddScene("Next", {"Fresh"});
    Scenes::LoadNow("Base");
    Scenes::LoadNow("Extra", LoadMode::Additive);
    Step();

    Scenes::Load("Next");
    Step();
    EXPECT_EQ(SceneObject::Find("Straggler"), nullptr);
    EXPECT_THAT(Probe::HooksOf("Straggler"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnDestroy"));
    EXPECT_THAT(LoadedScenes(), ElementsAre("Next"));
    StepFrames(2);  // the frame passes must not meet what the old scenes left behind
    EXPECT_THAT(Probe::HooksOf("Fresh"), testing::Contains("OnLateUpdate"));
}

TEST_F(SceneSwitchTest, AnObjectMadeByAKeptObjectAtShutdownIsDestroyedToo) {
    AddScene("Base", {"Floor"});
    Scenes::LoadNow("Base");
    Kept("Keeper").AddComponent<Probe>().actions["OnDestroy"] = [](Probe&) {
        SceneObject::Create("LastWords").AddComponent<Probe>();
    };
    Step();

    RestartEngine();
    EXPECT_THAT(Probe::HooksOf("LastWords"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnDestroy"));
    SceneObject::Create("NextRun").AddComponent<Probe>();
    StepFrames(2);  // a fresh engine walks its own behaviours only
    EXPECT_THAT(Probe::HooksOf("NextRun"), testing::Contains("OnLateUpdate"));
}


// Records what had happened when the engine told its modules of a scene switch.
class SwitchRecorder : public engine::EngineModule {
public:
    explicit SwitchRecorder(std::function<void()> record) : _record(std::move(record)) {}
    void SceneSwitch() override { _record(); }

private:
    std::function<void()> _record;
};

TEST_F(SceneSwitchTest, ModulesHearOfASingleLoadBetweenTheOldScenesEndAndTheNewBuild) {
    AddScene("Start", {"Old"});
    AddScene("Level", {"New"});
    AddScene("Extra", {"Added"});
    Scenes::LoadNow("Start");
    built.clear();
    std::vector<std::string> seen;
    GetEngine().AddModule(std::make_unique<SwitchRecorder>([&] {
        seen.push_back("old " + Probe::HooksOf("Old").back() + ", built " + testing::PrintToString(built));
    }));

    Scenes::Load("Level");
    Step();
    EXPECT_THAT(seen, ElementsAre("old OnDestroy, built {}"));
    Scenes::Load("Extra", LoadMode::Additive);  // an additive load switches nothing
    Step();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_THAT(LoadedScenes(), ElementsAre("Level", "Extra"));
}

}  // namespace scene_switch_test
