// The lifecycle of behaviours: creation, activation, enabling, starting, destruction,
// and what happens when hooks change the world while the engine walks it.

#include <gmock/gmock.h>

#include <map>

#include "platform/core/Errors.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Probe.h"

using engine::Ref;
using engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Probe;

namespace {

// Probes write to one shared log, so it is emptied for each test. That happens after the base
// set-up, which also drops anything logged during it. Entries are looked up by the probe's label,
// which need not be the name of its object.
class LifecycleTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Probe::Entries().clear();
    }
    static std::vector<std::string> Hooks(const std::string& name) { return Probe::HooksOf(name); }
    // On an active object AddComponent runs OnCreate and OnEnable before the label is assigned.
    // Tests that check those two hooks therefore either give the probe the name of its object or
    // add it while the object is inactive. Keep to this in new tests, or the early hooks may not
    // be found under the label.
    static Probe& AddProbe(SceneObject& object, const std::string& label) {
        auto& probe = object.AddComponent<Probe>();
        probe.label = label;
        return probe;
    }
};

// Creation and enabling happen inside AddComponent, but OnStart waits for the next step. A step of
// 0.02 runs one physics step and one update here, so the second step adds exactly three hooks and
// no second OnStart.
TEST_F(LifecycleTest, AddingToAnActiveObjectCreatesAndEnablesAtOnceThenStartsBeforeTheFirstUpdate) {
    auto& object = SceneObject::Create("A");
    AddProbe(object, "A");
    EXPECT_THAT(Hooks("A"), ElementsAre("OnCreate", "OnEnable"));
    Step(0.02);
    EXPECT_THAT(Hooks("A"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnPhysicsStep", "OnUpdate", "OnLateUpdate"));
    Step(0.02);
    EXPECT_THAT(Hooks("A"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnPhysicsStep", "OnUpdate", "OnLateUpdate",
                                        "OnPhysicsStep", "OnUpdate", "OnLateUpdate"));
}

// Inactivity holds back even OnCreate: a whole step passes and nothing is logged. The first
// activation creates and enables; later switches only add OnDisable and OnEnable. OnStart is
// absent from the lists because no step follows the activation.
TEST_F(LifecycleTest, ABehaviourOnAnInactiveObjectWaitsForItsFirstActivation) {
    auto& object = SceneObject::Create("A");
    object.SetActive(false);
    AddProbe(object, "A");
    Step();
    EXPECT_THAT(Hooks("A"), IsEmpty());

    object.SetActive(true);  // OnCreate and OnEnable run before SetActive returns
    EXPECT_THAT(Hooks("A"), ElementsAre("OnCreate", "OnEnable"));
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_THAT(Hooks("A"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnEnable"));
}

// An object is active in the hierarchy when its own flag and those of its ancestors are all on.
// Child keeps its own flag while Parent is off, so switching Parent on wakes it. Hidden needs both
// flags, and they are never on together here, so it is not even created.
TEST_F(LifecycleTest, ActivityFollowsTheParentsAndTheChildsOwnFlag) {
    auto& parent = SceneObject::Create("Parent");
    parent.SetActive(false);
    auto& child = SceneObject::Create("Child", &parent.GetTransform());
    auto& hiddenChild = SceneObject::Create("Hidden", &parent.GetTransform());
    hiddenChild.SetActive(false);
    AddProbe(child, "Child");
    AddProbe(hiddenChild, "Hidden");
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_FALSE(hiddenChild.ActiveInHierarchy());
    EXPECT_THAT(Hooks("Child"), ElementsAre("OnCreate", "OnEnable"));
    EXPECT_THAT(Hooks("Hidden"), IsEmpty());

    parent.SetActive(false);
    EXPECT_THAT(Hooks("Child"), ElementsAre("OnCreate", "OnEnable", "OnDisable"));
    hiddenChild.SetActive(true);  // still under an inactive parent
    EXPECT_THAT(Hooks("Hidden"), IsEmpty());
}

TEST_F(LifecycleTest, ADisabledBehaviourIsCreatedButGetsNoOtherHooksUntilEnabled) {
    auto& object = SceneObject::Create("A");
    object.SetActive(false);
    auto& probe = AddProbe(object, "A");
    // Disabled before the first activation, so that OnEnable has no chance to run. Unlike an
    // inactive object, a disabled component does get its OnCreate on activation; OnStart then
    // waits for the first step after it is enabled.
    probe.SetEnabled(false);
    object.SetActive(true);
    StepFrames(2, 0.02);
    EXPECT_THAT(Hooks("A"), ElementsAre("OnCreate"));
    EXPECT_FALSE(probe.IsActiveAndEnabled());

    probe.SetEnabled(true);
    Step(0.02);
    EXPECT_THAT(Hooks("A"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnPhysicsStep", "OnUpdate", "OnLateUpdate"));
    probe.SetEnabled(false);
    EXPECT_EQ(Hooks("A").back(), "OnDisable");
}

TEST_F(LifecycleTest, HooksThatSwitchOtherBehavioursDuringActivationAreHonoured) {
    auto& object = SceneObject::Create("Obj");
    // The object is inactive while the probes are added, because an OnEnable action must be in
    // place before that hook runs. On an active object the hook would already have run inside
    // AddComponent.
    object.SetActive(false);
    auto& first = AddProbe(object, "First");
    auto& second = AddProbe(object, "Second");
    // First's OnEnable turns Second off before the activation reaches it.
    first.actions["OnEnable"] = [&](Probe&) { second.SetEnabled(false); };
    object.SetActive(true);
    EXPECT_THAT(Hooks("First"), ElementsAre("OnCreate", "OnEnable"));
    // Second is created regardless of its enabled flag, but the activation has to look at that
    // flag at the moment it would enable the probe. A list of probes to enable, fixed before
    // First's hook ran, would wrongly add OnEnable here.
    EXPECT_THAT(Hooks("Second"), ElementsAre("OnCreate"));

    // A hook that deactivates its own object while it is being enabled.
    auto& other = SceneObject::Create("Other");
    other.SetActive(false);
    auto& selfish = AddProbe(other, "Selfish");
    // This SetActive(false) runs nested inside the SetActive(true) below. The inner call wins: the
    // object ends up inactive, and the OnEnable that was under way is matched by one OnDisable.
    selfish.actions["OnEnable"] = [&](Probe&) { other.SetActive(false); };
    other.SetActive(true);
    EXPECT_THAT(Hooks("Selfish"), ElementsAre("OnCreate", "OnEnable", "OnDisable"));
    EXPECT_FALSE(other.ActiveInHierarchy());
}

// An object made during the update pass is created and enabled at once, but misses the rest of
// that frame: it gets neither OnStart nor OnLateUpdate until the next step, which then runs its
// full sequence.
TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartInTheNextOne) {
    auto& spawner = SceneObject::Create("Spawner");
    auto& probe = AddProbe(spawner, "Spawner");
    probe.actions["OnUpdate"] = [](Probe& self) {
        AddProbe(SceneObject::Create("Spawned"), "Spawned");
        // Limits the action to one spawn. Otherwise the second step would create another object
        // with the same label, and its hooks would mix into the exact list checked below.
        self.actions.erase("OnUpdate");
    };
    Step(0.02);
    EXPECT_THAT(Hooks("Spawned"), ElementsAre("OnCreate", "OnEnable"));
    Step(0.02);
    EXPECT_THAT(Hooks("Spawned"),
                ElementsAre("OnCreate", "OnEnable", "OnStart", "OnPhysicsStep", "OnUpdate", "OnLateUpdate"));
}

// The start pass also picks up behaviours that are added while it runs. It comes before the
// physics step and the updates, so B gets a complete first frame in the same step as A, unlike an
// object spawned from OnUpdate.
TEST_F(LifecycleTest, BehavioursCreatedInOnStartStartInTheSamePass) {
    auto& object = SceneObject::Create("A");
    auto& probe = AddProbe(object, "A");
    probe.actions["OnStart"] = [](Probe&) { AddProbe(SceneObject::Create("B"), "B"); };
    Step(0.02);
    EXPECT_THAT(Hooks("B"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnPhysicsStep", "OnUpdate", "OnLateUpdate"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& object = SceneObject::Create("Doomed");
    AddProbe(object, "Doomed");
    auto& killer = SceneObject::Create("Killer");
    // The Ref is what the test asks after the step, since the plain reference no longer names a
    // live object by then. It turns false once the destroy has been carried out.
    Ref<SceneObject> handle = object;
    AddProbe(killer, "Killer").actions["OnUpdate"] = [&](Probe& self) {
        engine::Destroy(object);
        self.actions.erase("OnUpdate");
    };
    Step(0.02);  // first frame: start; the killer asks for the destroy in its update
    EXPECT_FALSE(handle);
    std::vector<std::string> hooks = Hooks("Doomed");
    // The doomed object still had its late update in the frame of the request.
    EXPECT_THAT(hooks, ElementsAre("OnCreate", "OnEnable", "OnStart", "OnPhysicsStep", "OnUpdate", "OnLateUpdate",
                                   "OnDisable", "OnDestroy"));
}

// Both probes have had their physics step when the update pass begins. Second then destroys First
// on the spot, so OnDisable and OnDestroy of First run in the middle of the pass, and its OnUpdate
// and OnLateUpdate do not follow.
TEST_F(LifecycleTest, DestroyImmediateDuringAnUpdatePassSkipsTheVictimsRemainingHooks) {
    auto& first = SceneObject::Create("First");
    auto& second = SceneObject::Create("Second");
    AddProbe(second, "Second");
    AddProbe(first, "First");
    Step(0.02);
    // The first step gets creation and OnStart out of the way; clearing the log here leaves just
    // the hooks of the second step to compare.
    Probe::Entries().clear();
    // The probe of Second was added first, so it updates first and destroys First.
    second.GetComponent<Probe>()->actions["OnUpdate"] = [&](Probe&) { engine::DestroyImmediate(first); };
    Ref<SceneObject> firstHandle = first;
    Step(0.02);
    EXPECT_FALSE(firstHandle);
    EXPECT_THAT(Hooks("First"), ElementsAre("OnPhysicsStep", "OnDisable", "OnDestroy"));
    EXPECT_THAT(Hooks("Second"), ElementsAre("OnPhysicsStep", "OnUpdate", "OnLateUpdate"));
}

// The destroy runs from inside the probe's own update, so control returns into a behaviour that is
// already dead. OnDisable and OnDestroy follow OnUpdate directly, and the late update of that
// frame is dropped.
TEST_F(LifecycleTest, AHookMayDestroyItsOwnObjectImmediately) {
    auto& object = SceneObject::Create("Self");
    Ref<SceneObject> handle = object;
    AddProbe(object, "Self").actions["OnUpdate"] = [&](Probe& self) {
        engine::DestroyImmediate(self.Owner());
        // The memory is still there until the end of the frame; reading it is safe.
        EXPECT_TRUE(self.IsBeingDestroyed());
    };
    Step(0.02);
    EXPECT_FALSE(handle);
    EXPECT_THAT(Hooks("Self"), ElementsAre("OnCreate", "OnEnable", "OnStart", "OnPhysicsStep", "OnUpdate", "OnDisable",
                                           "OnDestroy"));
}

// Hooks of a dying object that remove components (their own or another) must not make
// the walk skip one: every behaviour gets OnDisable and OnDestroy exactly once.
TEST_F(LifecycleTest, AComponentRemovedDuringItsObjectsDestroyMakesNoOtherMissItsHooks) {
    // A row names who removes whom and from which hook. Earlier and later refer to the order in
    // which the probes are added: A, B, C. C takes no part in any removal, so it shows whether a
    // bystander is skipped.
    struct Case {
        const char* what;
        const char* remover;
        const char* hook;
        const char* victim;
    };
    const Case cases[] = {
        {"a behaviour removes itself when disabled", "A", "OnDisable", "A"},
        {"a behaviour removes itself when destroyed", "A", "OnDestroy", "A"},
        {"a behaviour removes an earlier one when disabled", "B", "OnDisable", "A"},
        {"a behaviour removes an earlier one when destroyed", "B", "OnDestroy", "A"},
        {"a behaviour removes a later one when disabled", "A", "OnDisable", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& object = SceneObject::Create("Host");
        std::map<std::string, Probe*> probes;
        for (const char* label : {"A", "B", "C"}) probes[label] = &AddProbe(object, label);
        Step(0.02);
        // Held as a Ref because the victim may already be destroyed when the remover's hook fires.
        // The test inside the action then skips a second destroy instead of following a stale
        // pointer.
        Ref<Probe> victim = *probes[c.victim];
        probes[c.remover]->actions[c.hook] = [victim](Probe&) {
            if (victim) engine::DestroyImmediate(*victim.Get());
        };
        Probe::Entries().clear();
        engine::DestroyImmediate(object);
        // Two more frames give a late or repeated hook the chance to show up. A second OnDisable
        // or OnDestroy of the same probe would break the exact match below.
        StepFrames(2, 0.02);
        for (const char* label : {"A", "B", "C"}) EXPECT_THAT(Hooks(label), ElementsAre("OnDisable", "OnDestroy")) << label;
    }
}

// The whole subtree goes before DestroyImmediate returns, with no step in between. Refs to an
// object, a component and a transform at different depths are checked, because all three kinds
// have to notice the death of their target.
TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAndEmptiesEveryRef) {
    auto& parent = SceneObject::Create("Parent");
    auto& child = SceneObject::Create("Child", &parent.GetTransform());
    auto& grandChild = SceneObject::Create("GrandChild", &child.GetTransform());
    Probe& probe = AddProbe(grandChild, "GrandChild");
    Ref<SceneObject> childRef = child;
    Ref<Probe> probeRef = probe;
    Ref<engine::Transform> transformRef = grandChild.GetTransform();

    engine::DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(transformRef);
    EXPECT_THAT(Hooks("GrandChild"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnDestroy"));
    // Access through an emptied Ref throws instead of reading the dead probe. The cast to void
    // just discards the value.
    EXPECT_THROW((void)probeRef->label, engine::MissingReferenceError);
    EXPECT_TRUE(engine::Scenes::Active().Roots().empty());
}

// The delay is 1.0 second. After 49 frames of 0.02 the game time is 0.98, so the object lives. The
// 100 frames at time scale 0 add nothing, although they stand for 2 seconds of unscaled time. One
// more normal frame reaches 1.00 and the object is gone.
TEST_F(LifecycleTest, TimedDestroyCountsScaledGameTime) {
    auto& object = SceneObject::Create("Timed");
    Ref<SceneObject> handle = object;
    engine::Destroy(object, 1.0f);
    StepFrames(49, 0.02);
    EXPECT_TRUE(handle);
    engine::Time::SetTimeScale(0.0f);
    StepFrames(100, 0.02);
    EXPECT_TRUE(handle);
    engine::Time::SetTimeScale(1.0f);
    Step(0.02);
    EXPECT_FALSE(handle);
}

// Destroying a component is put off to the end of the frame just as for an object, so the Ref
// still holds right after the call. The owner stays alive and merely stops returning the probe
// from GetComponent.
TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto& object = SceneObject::Create("Host");
    Probe& probe = AddProbe(object, "Host");
    Ref<Probe> probeRef = probe;
    engine::Destroy(probe);
    EXPECT_TRUE(probeRef);
    Step(0.02);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(object.IsAlive());
    EXPECT_EQ(Hooks("Host").back(), "OnDestroy");
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedWithItsPlaceAndTheFrameGoesOn) {
    auto& canvas = SceneObject::Create("Canvas");
    auto& panel = SceneObject::Create("Panel", &canvas.GetTransform());
    // Placed two levels down so that the logged path, 'Canvas/Panel/Faulty', differs from the bare
    // object name.
    auto& faulty = SceneObject::Create("Faulty", &panel.GetTransform());
    AddProbe(faulty, "Faulty").actions["OnUpdate"] = [](Probe&) { throw engine::InvalidOperationError("boom"); };
    auto& healthy = SceneObject::Create("Healthy");
    // An int carries no message, so the log can only say "unknown error". It also shows that the
    // engine catches more than its own exception types.
    AddProbe(healthy, "Healthy").actions["OnLateUpdate"] = [](Probe&) { throw 7; };
    Step(0.02);
    // The line names the component, the hook, the object, and where to find it: scene and path.
    EXPECT_TRUE(Logged("testing_support::Probe.OnUpdate on 'Faulty' failed: boom (scene 'Untitled', object "
                       "'Canvas/Panel/Faulty')",
                       engine::LogLevel::Error));
    EXPECT_TRUE(Logged("testing_support::Probe.OnLateUpdate on 'Healthy' failed: unknown error (scene 'Untitled', "
                       "object 'Healthy')",
                       engine::LogLevel::Error));
    EXPECT_THAT(Hooks("Healthy"), testing::Contains("OnLateUpdate"));
    // The failure in OnUpdate costs Faulty just that one call: it is neither disabled nor left out
    // of the late update of the same frame.
    EXPECT_THAT(Hooks("Faulty"), testing::Contains("OnLateUpdate"));
}

// ContentError is treated differently from other exceptions in hooks: it travels out of Step to
// the caller instead of being logged there, so the error count stays at 0.
TEST_F(LifecycleTest, AMistakeInContentIsNoFrameErrorAndStopsTheLoop) {
    AddProbe(SceneObject::Create("Loader"), "Loader").actions["OnUpdate"] = [](Probe&) {
        throw engine::ContentError("PlayerSkins.json: /_playerSkins/0/id: expected a string");
    };
    EXPECT_THROW(Step(), engine::ContentError);
    EXPECT_EQ(ErrorCount(), 0u);  // the program reports it once, where it stops
}

TEST_F(LifecycleTest, AMistakeInContentFromOnDestroyStillFinishesTheDestroy) {
    auto& broken = SceneObject::Create("Broken");
    AddProbe(broken, "Broken").actions["OnDestroy"] = [](Probe&) {
        throw engine::ContentError("Skins.json: /_skins/3: unknown skin");
    };
    // Inner hangs below the object whose OnDestroy throws. Its own OnDestroy shows that the
    // exception is held until the whole subtree is finished, and is passed on after that.
    auto& inner = SceneObject::Create("Inner", &broken.GetTransform());
    AddProbe(inner, "Inner");
    Ref<SceneObject> brokenRef = broken, innerRef = inner;
    engine::Destroy(broken);
    EXPECT_THROW(Step(), engine::ContentError);  // the mistake still stops the loop
    // ... but the destroy was carried out to the end: nothing is left half dead.
    EXPECT_FALSE(brokenRef);
    EXPECT_FALSE(innerRef);
    EXPECT_THAT(Hooks("Inner"), testing::Contains("OnDestroy"));
    EXPECT_TRUE(engine::Scenes::Active().Roots().empty());

    // At shutdown there is no loop left to stop: the mistake is logged and shutdown ends.
    AddProbe(SceneObject::Create("Late"), "Late").actions["OnDestroy"] = [](Probe&) {
        throw engine::ContentError("Music.json: /_clips: expected an array");
    };
    // A second object that must still be taken down although Late's hook throws during the
    // shutdown. No step runs before the restart, so its list has no OnStart.
    AddProbe(SceneObject::Create("After"), "After");
    RestartEngine();
    EXPECT_TRUE(Logged("Music.json: /_clips: expected an array", engine::LogLevel::Error));
    EXPECT_THAT(Hooks("After"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnDestroy"));
}

// Moves are tried in both directions while Doomed dies. Child and Runaway try to leave, from
// OnDestroy and OnDisable, and are refused with a logged error. Adopted joins from outside and is
// destroyed as well, so the destroy has to cope with children that appear while it runs.
TEST_F(LifecycleTest, AnObjectThatIsBeingDestroyedKeepsItsPlaceInTheHierarchy) {
    auto& holder = SceneObject::Create("Holder");
    auto& doomed = SceneObject::Create("Doomed");
    auto& child = SceneObject::Create("Child", &doomed.GetTransform());
    auto& runaway = SceneObject::Create("Runaway", &doomed.GetTransform());
    auto& adopted = SceneObject::Create("Adopted");
    AddProbe(child, "Child").actions["OnDestroy"] = [&](Probe& self) {
        self.GetTransform().SetParent(&holder.GetTransform());  // refused
    };
    AddProbe(runaway, "Runaway").actions["OnDisable"] = [](Probe& self) {
        self.GetTransform().SetParent(nullptr);  // refused
    };
    AddProbe(adopted, "Adopted");
    AddProbe(doomed, "Doomed").actions["OnDestroy"] = [&](Probe&) {
        adopted.GetTransform().SetParent(&doomed.GetTransform());  // a live object joins: it goes too
    };
    Ref<SceneObject> childRef = child, runawayRef = runaway, adoptedRef = adopted;
    // A raw pointer, because a Ref would be empty after the destroy. It may be used only until the
    // frame ends, so the calls that take it must stay above StepFrames.
    engine::Transform* deadTransform = &doomed.GetTransform();

    engine::DestroyImmediate(doomed);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(runawayRef);
    EXPECT_FALSE(adoptedRef);
    EXPECT_THAT(Hooks("Adopted"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnDestroy"));
    EXPECT_EQ(holder.GetTransform().ChildCount(), 0);
    EXPECT_THAT(engine::Scenes::Active().Roots(), ElementsAre(&holder));
    EXPECT_TRUE(Logged("'Child' is being destroyed and cannot change its parent.", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("'Runaway' is being destroyed and cannot change its parent.", engine::LogLevel::Error));

    // A destroyed transform (its memory lasts until the end of the frame) takes no children.
    holder.GetTransform().SetParent(deadTransform);
    EXPECT_EQ(holder.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Logged("'Holder' cannot become a child of 'Doomed', which has been destroyed.", engine::LogLevel::Error));
    // SetParent logs its refusal and leaves the object where it was, but Create throws, as it has
    // no object to return without a valid parent.
    EXPECT_THROW(SceneObject::Create("Late", deadTransform), engine::InvalidOperationError);
    StepFrames(2);
    // By now the frames have released the dead objects. Tearing down the rest of the hierarchy
    // would run into any link to them that was left behind.
    RestartEngine();
}

// A component reached through a virtual base, as interfaces of the game's values are.
struct Described {
    virtual ~Described() = default;
    virtual std::string Describe() const = 0;
};
class DescribedProbe : public Probe, public virtual Described {
public:
    std::string Describe() const override { return "probe"; }
};

TEST_F(LifecycleTest, ARefConvertsToAVirtualBaseWithoutTouchingADestroyedTarget) {
    auto& object = SceneObject::Create("Described");
    Ref<DescribedProbe> probe = object.AddComponent<DescribedProbe>();
    Ref<Described> alive = probe;
    EXPECT_EQ(alive->Describe(), "probe");

    engine::Destroy(object);
    Step();  // the object is gone and its memory released
    // Converting a pointer to a virtual base reads the object itself to find where the base lies.
    // The target's memory is already released, so the Ref has to check that it is alive before it
    // converts; otherwise this line would read freed memory, even though the result is empty.
    Ref<Described> late = probe;
    EXPECT_FALSE(late);
    EXPECT_THROW((void)late->Describe(), engine::MissingReferenceError);
}

TEST_F(LifecycleTest, FindingObjectsAndComponents) {
    auto& root = SceneObject::Create("Root");
    auto& child = SceneObject::Create("Child", &root.GetTransform());
    auto& hidden = SceneObject::Create("Hidden", &child.GetTransform());
    hidden.SetTag("Player");
    AddProbe(hidden, "Deep");
    hidden.SetActive(false);

    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr);  // only active objects are found
    // Searching the children skips inactive objects unless true is passed, as in the next check.
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), hidden.GetComponent<Probe>());
    hidden.SetActive(true);
    EXPECT_EQ(SceneObject::FindWithTag("Player"), &hidden);
    EXPECT_EQ(hidden.GetComponentInParent<engine::Transform>(), &hidden.GetTransform());
    AddProbe(root, "Top");
    // The search starts at the object itself and goes upwards: Hidden finds its own probe, while
    // Child, which has none, finds the one on Root.
    EXPECT_EQ(hidden.GetComponentInParent<Probe>(), hidden.GetComponent<Probe>());
    EXPECT_EQ(child.GetComponentInParent<Probe>(), root.GetComponent<Probe>());
    EXPECT_EQ(root.GetComponentsInChildren<Probe>().size(), 2u);
    EXPECT_EQ(SceneObject::Find("Child"), &child);
    // The path is relative to the transform it is called on, so it does not contain "Root".
    EXPECT_EQ(root.GetTransform().Find("Child/Hidden"), &hidden.GetTransform());
    // Root's probe is expected although Hidden's was added first, so the result does not follow
    // the order of adding.
    EXPECT_EQ(SceneObject::FindObjectOfType<Probe>(), root.GetComponent<Probe>());
}

// SetParent works out the activity anew and runs the hooks before it returns; no step is needed.
// Moving back to the top level enables the probe again without a second OnCreate.
TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    auto& inactive = SceneObject::Create("Inactive");
    inactive.SetActive(false);
    auto& mover = SceneObject::Create("Mover");
    AddProbe(mover, "Mover");
    mover.GetTransform().SetParent(&inactive.GetTransform());
    EXPECT_FALSE(mover.ActiveInHierarchy());
    EXPECT_THAT(Hooks("Mover"), ElementsAre("OnCreate", "OnEnable", "OnDisable"));
    mover.GetTransform().SetParent(nullptr);
    EXPECT_THAT(Hooks("Mover"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnEnable"));
}

TEST_F(LifecycleTest, ApplicationPauseReachesEveryLiveBehaviour) {
    AddProbe(SceneObject::Create("A"), "A");
    Step();
    // The script pauses in one frame and resumes in the next, which is why two steps follow.
    Script().Pause(true).ThenNextFrame().Pause(false);
    StepFrames(2);
    auto hooks = Hooks("A");
    EXPECT_THAT(hooks, testing::Contains("OnApplicationPause(true)"));
    EXPECT_THAT(hooks, testing::Contains("OnApplicationPause(false)"));
    EXPECT_FALSE(GetEngine().Paused());
}

// No step runs before the restart, so OnStart is absent, yet OnEnable is still matched by
// OnDisable. The log belongs to Probe and not to the engine, so it can be read afterwards.
TEST_F(LifecycleTest, ShuttingTheEngineDownDestroysEverything) {
    AddProbe(SceneObject::Create("A"), "A");
    RestartEngine();
    EXPECT_THAT(Hooks("A"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnDestroy"));
}

}  // namespace
