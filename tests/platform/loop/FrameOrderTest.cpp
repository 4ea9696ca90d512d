// The order of one frame, seen by a probe that records the phase of every hook.

#include <gmock/gmock.h>

#include "platform/loop/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Probe.h"
#include "tests/support/TestScenes.h"

using engine::NextFrame;
using engine::Routine;
using engine::SceneObject;
using testing::ElementsAre;
using testing_support::Probe;

namespace {

Routine Marks(std::vector<std::string>* journal) {
    co_await NextFrame();
    journal->push_back("routine.NextFrame@" + std::string(engine::FramePhaseName(engine::Engine::Current().Phase())));
    co_await engine::WaitEndOfFrame();
    journal->push_back("routine.EndOfFrame@" + std::string(engine::FramePhaseName(engine::Engine::Current().Phase())));
}

class FrameOrderTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Probe::Entries().clear();
    }
};

TEST_F(FrameOrderTest, OneFrameRunsItsStepsInTheDocumentedOrder) {
    auto& object = SceneObject::Create("P");
    auto& probe = object.AddComponent<Probe>();
    probe.recordPhase = true;
    Step(0.02);  // start it
    Probe::Entries().clear();

    auto& doomed = SceneObject::Create("Doomed");
    auto& doomedProbe = doomed.AddComponent<Probe>();
    doomedProbe.recordPhase = true;
    auto& journal = Probe::Entries();
    probe.StartRoutine(Marks(&journal));
    probe.Invoke([&] { journal.push_back("invoke@" + std::string(engine::FramePhaseName(GetEngine().Phase()))); }, 0.01f);
    engine::Destroy(doomed);
    Probe::Entries().clear();

    Step(0.04);  // two physics steps
    EXPECT_THAT(journal, ElementsAre("Doomed.OnStart@Start",                                          //
                                     "P.OnPhysicsStep@Physics", "Doomed.OnPhysicsStep@Physics",       //
                                     "P.OnPhysicsStep@Physics", "Doomed.OnPhysicsStep@Physics",       //
                                     "P.OnUpdate@Update", "Doomed.OnUpdate@Update",                   //
                                     "routine.NextFrame@Routines", "invoke@Routines",                 //
                                     "P.OnLateUpdate@LateUpdate", "Doomed.OnLateUpdate@LateUpdate",   //
                                     "routine.EndOfFrame@EndOfFrame",                                 //
                                     "Doomed.OnDisable@Destroy", "Doomed.OnDestroy@Destroy"));
}

// Records the frame phase at each of a module's steps.
class PhaseRecorder : public engine::EngineModule {
public:
    std::vector<std::string> phases;
    void BeginFrame() override { Record("BeginFrame"); }
    void AfterPhysicsStep() override { Record("AfterPhysicsStep"); }
    void Animate() override { Record("Animate"); }
    void Draw() override { Record("Draw"); }
    void EndFrame() override { Record("EndFrame"); }

private:
    void Record(const std::string& step) {
        phases.push_back(step + "@" + std::string(engine::FramePhaseName(engine::Engine::Current().Phase())));
    }
};

TEST_F(FrameOrderTest, ModulesRunInTheirPhasesAndTheFrameEndsIdle) {
    auto& recorder = GetEngine().AddModule(std::make_unique<PhaseRecorder>());
    Step(0.02);
    EXPECT_THAT(recorder.phases, ElementsAre("BeginFrame@Input", "AfterPhysicsStep@Physics", "Animate@Animation",
                                             "Draw@Draw", "EndFrame@ModulesEnd"));
    EXPECT_EQ(GetEngine().Phase(), engine::FramePhase::Idle);
}

TEST_F(FrameOrderTest, ASceneSwitchHappensAtTheEndOfTheFrameThatAsksForIt) {
    auto source = std::make_shared<testing_support::TestScenes>();
    source->Add("First", [](engine::Scene&) { SceneObject::Create("Old").AddComponent<Probe>(); });
    source->Add("Second", [](engine::Scene&) {
        auto& fresh = SceneObject::Create("New");
        fresh.AddComponent<Probe>();
        SceneObject::Create("NewChild", &fresh.GetTransform()).AddComponent<Probe>();
    });
    engine::Scenes::SetSource(source);
    engine::Scenes::LoadNow("First");

    auto& kept = SceneObject::Create("Kept");
    kept.AddComponent<Probe>();
    engine::Scenes::KeepAcrossScenes(kept);

    std::vector<std::string> atLoad;
    auto subscription = engine::Scenes::SceneLoaded().Subscribe([&](engine::Scene& scene, engine::LoadMode) {
        atLoad = Probe::HooksOf("NewChild");
        atLoad.push_back(scene.Name());
    });
    Step();
    Probe::Entries().clear();

    engine::Scenes::Load("Second");
    EXPECT_TRUE(engine::Scenes::HasPendingLoad());
    EXPECT_NE(SceneObject::Find("Old"), nullptr);  // still there for the rest of the frame
    Step();
    EXPECT_EQ(SceneObject::Find("Old"), nullptr);
    EXPECT_NE(SceneObject::Find("Kept"), nullptr);
    EXPECT_EQ(engine::Scenes::Active().Name(), "Second");
    EXPECT_EQ(engine::Scenes::Active().BuildIndex(), 1);
    // The new scene's objects were created and enabled before SceneLoaded was raised.
    EXPECT_THAT(atLoad, ElementsAre("OnCreate", "OnEnable", "Second"));
    EXPECT_THAT(Probe::HooksOf("Old"), ElementsAre("OnPhysicsStep", "OnUpdate", "OnLateUpdate", "OnDisable", "OnDestroy"));
    EXPECT_THAT(Probe::HooksOf("Kept"), ElementsAre("OnPhysicsStep", "OnUpdate", "OnLateUpdate"));
}

TEST_F(FrameOrderTest, AdditiveLoadsAddScenesAndUnknownNamesAreRefused) {
    auto source = std::make_shared<testing_support::TestScenes>();
    source->Add("Base", [](engine::Scene&) { SceneObject::Create("Base object"); });
    source->Add("Extra", [](engine::Scene&) { SceneObject::Create("Extra object"); });
    engine::Scenes::SetSource(source);
    engine::Scenes::LoadNow("Base");
    engine::Scenes::Load("Extra", engine::LoadMode::Additive);
    engine::Scenes::Load("Nowhere");
    Step();
    EXPECT_TRUE(Logged("Scene 'Nowhere' couldn't be loaded because it is not in the build list.", engine::LogLevel::Error));
    ASSERT_EQ(engine::Scenes::LoadedCount(), 2);
    EXPECT_EQ(engine::Scenes::LoadedAt(0).Name(), "Base");
    EXPECT_EQ(engine::Scenes::LoadedAt(1).BuildIndex(), 1);
    EXPECT_EQ(engine::Scenes::Active().Name(), "Base");
    EXPECT_NE(SceneObject::Find("Extra object"), nullptr);
}

}  // namespace

// A pass skips the behaviours whose type keeps Behaviour's empty hook; whatever the type
// does have must still run, however it came by it.
struct Counts {
    int steps = 0, updates = 0, lateUpdates = 0;
};

class CountsAll : public engine::Behaviour {
public:
    Counts counts;

protected:
    void OnPhysicsStep() override { ++counts.steps; }
    void OnUpdate() override { ++counts.updates; }
    void OnLateUpdate() override { ++counts.lateUpdates; }
};

class InheritsAll : public CountsAll {};  // every hook from a game class

class CountsPrivately : public engine::Behaviour {
public:
    Counts counts;

private:
    void OnUpdate() override { ++counts.updates; }
};

class CountsFinally final : public engine::Behaviour {
public:
    Counts counts;

protected:
    void OnLateUpdate() override { ++counts.lateUpdates; }
};

class UpdatesOnly : public engine::Behaviour {
public:
    Counts counts;

protected:
    void OnUpdate() override { ++counts.updates; }
};

TEST_F(FrameOrderTest, EveryHookATypeHasRunsWhereverItCameFrom) {
    auto& object = SceneObject::Create("Hooks");
    Counts& all = object.AddComponent<CountsAll>().counts;
    Counts& inherited = object.AddComponent<InheritsAll>().counts;
    Counts& privately = object.AddComponent<CountsPrivately>().counts;
    Counts& finally = object.AddComponent<CountsFinally>().counts;
    Counts& updatesOnly = object.AddComponent<UpdatesOnly>().counts;
    Step(0.02);  // starts them
    for (Counts* counts : {&all, &inherited, &privately, &finally, &updatesOnly}) *counts = {};
    Step(0.04);  // one frame of two physics steps

    struct Case {
        const char* name;
        const Counts& counts;
        int steps, updates, lateUpdates;
    };
    for (const Case& c : {Case{"all", all, 2, 1, 1}, Case{"inherited", inherited, 2, 1, 1},
                          Case{"private", privately, 0, 1, 0}, Case{"final", finally, 0, 0, 1},
                          Case{"update only", updatesOnly, 0, 1, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.counts.steps, c.steps);
        EXPECT_EQ(c.counts.updates, c.updates);
        EXPECT_EQ(c.counts.lateUpdates, c.lateUpdates);
    }
}

// A pass passes over behaviours without its hook by the eight; a hook that enables or
// disables a later behaviour of the same pass is still heeded, wherever that one stands.
class Switcher : public engine::Behaviour {
public:
    std::vector<engine::Behaviour*> enable, disable;

protected:
    void OnUpdate() override {
        for (engine::Behaviour* b : enable) b->SetEnabled(true);
        for (engine::Behaviour* b : disable) b->SetEnabled(false);
    }
};

TEST_F(FrameOrderTest, APassHeedsWhatAnEarlierHookOfItSwitches) {
    auto& object = SceneObject::Create("Many");
    auto& switcher = object.AddComponent<Switcher>();
    std::vector<UpdatesOnly*> counted;
    for (int i = 0; i < 40; ++i) {
        for (int k = 0; k < 9; ++k) object.AddComponent<CountsFinally>();  // no update of its own
        counted.push_back(&object.AddComponent<UpdatesOnly>());
    }
    Step(0.02);  // starts them
    for (int i : {3, 17, 30}) counted[i]->SetEnabled(false);
    switcher.enable = {counted[3], counted[30]};
    switcher.disable = {counted[12], counted[25]};
    for (UpdatesOnly* c : counted) c->counts = {};
    Step(0.02);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(counted[i]->counts.updates, i == 12 || i == 17 || i == 25 ? 0 : 1);
    }
}

static_assert(engine::detail::FrameHooksOf<UpdatesOnly>::value == engine::kHookUpdate);
static_assert(engine::detail::FrameHooksOf<InheritsAll>::value == engine::kEveryFrameHook);
// A final type's hooks are told apart too: its own, and the empty ones it keeps.
static_assert(engine::detail::FrameHooksOf<CountsFinally>::value == engine::kHookLateUpdate);
static_assert(engine::detail::FrameHooksOf<engine::BoxCollider>::value == 0);
