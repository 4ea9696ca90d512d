// Colliders: their shape in the world (scale included), following their objects, when
// they take part, and how content describes them.

#include <gmock/gmock.h>

#include "platform/resources/Resources.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneFile.h"
#include "tests/platform/physics/PhysicsTest.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempFolder.h"

using engine::SceneObject;
using engine::Vector3;
using physics_test::Mover;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Probe;

namespace {

class ColliderTest : public physics_test::PhysicsTest {
protected:
    // Looked up on every call, so no test holds on to a module across RestartEngine.
    static engine::PhysicsModule& Physics() { return *engine::PhysicsModule::Current(); }
};

TEST_F(ColliderTest, AScaledColliderTouchesWhatItsWorldSizeReaches) {
    // A small probe ball (radius 0.1) at `probeAt` against a shape at the origin.
    struct Case {
        const char* what;
        bool sphere;
        Vector3 size;  // radius in x for a sphere
        Vector3 center, scale, parentScale, euler;
        Vector3 probeAt;
        bool touches;
    };
    // `none` serves as the zero centre and the zero rotation, and in the last case as a scale of
    // zero.
    const Vector3 one(1.0f), none(0.0f);
    // Most probes sit 0.05 to either side of the reach, which is the shape's extent plus the
    // probe's 0.1. A sphere of radius 0.5 scaled by 3 reaches 1.5 + 0.1 = 1.6, so 1.55 touches and
    // 1.65 does not. A box with its centre at 1 and a scale of 2 spans x from 1 to 3, so a probe
    // at 3.05 touches and one at 0.85 ends at 0.95, just short.
    const Case cases[] = {
        {"a sphere takes the largest axis", true, Vector3(0.5f), none, {1, 3, 1}, one, none, {1.55f, 0, 0}, true},
        {"... and stays round", true, Vector3(0.5f), none, {1, 3, 1}, one, none, {1.65f, 0, 0}, false},
        {"a parent's scale counts", true, Vector3(0.5f), none, one, Vector3(2.0f), none, {0, 0, 1.05f}, true},
        {"... up to its reach", true, Vector3(0.5f), none, one, Vector3(2.0f), none, {0, 0, 1.15f}, false},
        {"a box stretches per axis", false, one, none, {4, 1, 1}, one, none, {2.05f, 0, 0}, true},
        {"... only along that axis", false, one, none, {4, 1, 1}, one, none, {0, 0.65f, 0}, false},
        {"a negative scale mirrors", false, one, none, {-2, 1, 1}, one, none, {-1.05f, 0, 0}, true},
        {"the centre scales too", false, one, {1, 0, 0}, Vector3(2.0f), one, none, {3.05f, 0, 0}, true},
        {"... so the origin is left", false, one, {1, 0, 0}, Vector3(2.0f), one, none, {0.85f, 0, 0}, false},
        {"a box turns with its object", false, {4, 1, 1}, none, one, one, {0, 0, 90}, {0, 2.05f, 0}, true},
        {"... and leaves its old axis", false, {4, 1, 1}, none, one, one, {0, 0, 90}, {2.05f, 0, 0}, false},
        {"a zero scale leaves a point", false, one, none, none, one, none, {0, 0, 0.05f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case builds its objects under the same names, so the engine and the probes' shared
        // record both start empty; a contact left from the case before would be counted again.
        RestartEngine();
        Probe::Entries().clear();
        auto& parent = SceneObject::Create("Parent");
        parent.GetTransform().SetLocalScale(c.parentScale);
        auto& shape = SceneObject::Create("Shape", &parent.GetTransform());
        shape.GetTransform().SetLocalScale(c.scale);
        shape.GetTransform().SetLocalEulerAngles(c.euler);
        if (c.sphere) {
            auto& sphere = shape.AddComponent<engine::SphereCollider>();
            sphere.SetRadius(c.size.x);
            sphere.SetCenter(c.center);
        } else {
            auto& box = shape.AddComponent<engine::BoxCollider>();
            box.SetSize(c.size);
            box.SetCenter(c.center);
        }
        Ball("Probe", c.probeAt, 0.1f);
        Step(0.02);
        EXPECT_EQ(Contacts("Probe").size(), c.touches ? 1u : 0u);
    }
}

TEST_F(ColliderTest, WorldSizesFollowTheScaleAsItChanges) {
    auto& sphere = Ball("Ball", Vector3(0.0f), 0.5f);
    auto& box = Crate("Crate", Vector3(5.0f, 0.0f, 0.0f), Vector3(1.0f, 2.0f, 3.0f));
    sphere.GetTransform().SetLocalScale(Vector3(2.0f, -4.0f, 1.0f));
    box.GetTransform().SetLocalScale(Vector3(-2.0f, 0.5f, 1.0f));
    // The largest axis counts by its size without the sign: 0.5 * |-4| = 2. The box takes each
    // axis by itself: 1 * |-2|, 2 * 0.5 and 3 * 1.
    EXPECT_FLOAT_EQ(sphere.WorldRadius(), 2.0f);
    EXPECT_EQ(box.WorldSize(), Vector3(2.0f, 1.0f, 3.0f));

    // Grown in place between two steps, the ball reaches the crate at the next step.
    Step(0.02);
    // The ball reaches x = 2 and the crate, 2 wide around x = 5, begins at 4. At scale 9 the ball
    // reaches 4.5 and overlaps it.
    EXPECT_THAT(Contacts("Ball"), IsEmpty());
    sphere.GetTransform().SetLocalScale(Vector3(9.0f));
    Step(0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)"));
}

TEST_F(ColliderTest, AColliderWhoseOwnSizeOrCentreChangesIsPlacedAgain) {
    // Colliders whose transforms did not change are not looked at again; their own values
    // changing must still reach the physics world.
    auto& sphere = Ball("Ball", Vector3(0.0f), 0.5f);
    auto& box = Crate("Crate", Vector3(5.0f, 0.0f, 0.0f));
    Step(0.02);
    EXPECT_THAT(Contacts("Ball"), IsEmpty());
    // Only the radius changes, not the transform. At 4.8 the ball still ends short of the crate's
    // centre at x = 5, so it is the box's extent that it meets.
    sphere.SetRadius(4.8f);
    Step(0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)"));

    Ball("Probe", Vector3(0.0f, 20.0f, 0.0f), 0.5f);
    Step(0.02);
    EXPECT_THAT(Contacts("Probe"), IsEmpty());
    // The crate's object stays at (5, 0, 0); adding the centre puts its shape at (0, 20, 0), where
    // the probe is and far above the large ball.
    box.SetCenter(Vector3(-5.0f, 20.0f, 0.0f));  // brings the crate's shape onto the probe
    Step(0.02);
    EXPECT_THAT(Contacts("Probe"), ElementsAre("OnCollisionContact(Crate)"));
}

TEST_F(ColliderTest, AColliderMovedInOnPhysicsStepIsDetectedThereInTheSameStep) {
    // The mover moves the parent; the collider on the child follows.
    auto& carrier = Thing("Carrier", Vector3(0.0f, 0.0f, -3.0f), /*body=*/true);
    carrier.AddComponent<Mover>().step = Vector3(0.0f, 0.0f, 2.0f);
    // The nose has no body of its own, so its contact is looked for on the carrier, which has the
    // body and the probe.
    Ball("Nose", Vector3(0.0f, 0.0f, -2.0f), 0.5f, /*body=*/false, &carrier.GetTransform());
    Crate("Wall", Vector3(0.0f, 0.0f, 0.9f));
    // Adds the phase to each recorded entry, such as "@Physics" below. This shows that the contact
    // came within the physics part of the frame and not later.
    carrier.GetComponent<Probe>()->recordPhase = true;
    Step(0.02);  // one step: the nose moves from z = -2 to 0 and touches the wall
    EXPECT_THAT(Probe::HooksOf("Carrier"), testing::Contains("OnCollisionContact(Wall)"));
    EXPECT_THAT(Probe::Entries(), testing::Contains("Carrier.OnCollisionContact(Wall)@Physics"));
}

TEST_F(ColliderTest, OnlyEnabledCollidersOnActiveObjectsTakePart) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& crate, SceneObject& holder)> takeOut;
        std::function<void(SceneObject& crate, SceneObject& holder)> putBack;  // empty: gone for good
        // An object or component given to Destroy is still there until the frame ends, so such a
        // case needs one more step before the count is checked.
        bool atFrameEnd = false;  // takeOut acts at the end of the frame
    };
    // Finds the collider at each use. The cases that call it capture it by reference, which holds
    // because both live in this test body.
    auto collider = [](SceneObject& crate) { return crate.GetComponent<engine::BoxCollider>(); };
    const Case cases[] = {
        {"a disabled collider", [&](SceneObject& c, SceneObject&) { collider(c)->SetEnabled(false); },
         [&](SceneObject& c, SceneObject&) { collider(c)->SetEnabled(true); }},
        {"an inactive object", [](SceneObject& c, SceneObject&) { c.SetActive(false); },
         [](SceneObject& c, SceneObject&) { c.SetActive(true); }},
        {"an inactive parent", [](SceneObject&, SceneObject& h) { h.SetActive(false); },
         [](SceneObject&, SceneObject& h) { h.SetActive(true); }},
        {"a destroyed collider", [&](SceneObject& c, SceneObject&) { engine::DestroyImmediate(*collider(c)); }, {}},
        {"a destroyed object", [](SceneObject& c, SceneObject&) { engine::DestroyImmediate(c); }, {}},
        {"a collider destroyed at the end of the frame",
         [&](SceneObject& c, SceneObject&) { engine::Destroy(*collider(c)); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartEngine();
        Probe::Entries().clear();
        Ball("Ball", Vector3(0.0f));
        auto& holder = SceneObject::Create("Holder");
        SceneObject& crate = Crate("Crate", Vector3(0.0f, 0.0f, 5.0f), Vector3(1.0f), false, &holder.GetTransform()).Owner();
        // Tells whether the crate outlived takeOut. The plain reference dangles once the object is
        // destroyed, so the move below goes through this one.
        engine::Ref<SceneObject> crateRef = &crate;
        Step(0.02);
        c.takeOut(crate, holder);
        if (c.atFrameEnd) Step(0.02);
        // Only the ball's collider is left.
        EXPECT_EQ(Physics().ColliderCount(), 1);
        // The crate is moved while it is out, so a collider that still took part would show up as
        // a contact in the next two steps.
        if (crateRef) crateRef->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 0.9f));  // into the ball
        StepFrames(2, 0.02);
        EXPECT_THAT(Contacts("Ball"), IsEmpty());
        if (!c.putBack) continue;

        // Taking part again, while already overlapping, is a contact that begins.
        c.putBack(crate, holder);
        // The count is back as soon as the collider is, before any step has run.
        EXPECT_EQ(Physics().ColliderCount(), 2);
        StepFrames(2, 0.02);
        // Two steps ran but one entry is expected: an overlap is reported when it begins, not
        // again while it lasts.
        EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)"));
    }
}

TEST_F(ColliderTest, LeavingWhileTouchingAndComingBackBeginsTheContactAgain) {
    Ball("Ball", Vector3(0.0f));
    auto& crate = Crate("Crate", Vector3(0.0f, 0.0f, 0.9f));
    Step(0.02);
    crate.SetEnabled(false);
    // This step runs with the crate out, which ends the contact; the next one then finds the
    // overlap as new. The two entries expected below are the first touch and the return.
    Step(0.02);
    crate.SetEnabled(true);
    Step(0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)", "OnCollisionContact(Crate)"));
}

TEST_F(ColliderTest, StepsOverMovingCollidersThatBeginNoContactAllocateNothing) {
    // No probes here: they record every hook.
    for (int i = 0; i < 100; ++i) {
        auto& crate = SceneObject::Create("Crate");
        // Crates stand 2 apart. The ball moves 0.01 a step, about 0.23 over the 23 steps of this
        // test, so it stays on the first crate and begins no contact with the second.
        crate.GetTransform().SetPosition(Vector3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f));
        crate.AddComponent<engine::BoxCollider>();
    }
    auto& ball = SceneObject::Create("Ball");
    ball.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 0.9f));
    ball.AddComponent<engine::RigidBody>();
    ball.AddComponent<engine::SphereCollider>();
    auto& catcher = ball.AddComponent<physics_test::Catcher>();
    ball.AddComponent<Mover>().step = Vector3(0.01f, 0.0f, 0.0f);  // slides along the first crate, touching it
    // Steps run before the counting starts, so that the one contact has begun and whatever is
    // allocated on first use is already there.
    StepFrames(3, 0.02);
    ASSERT_EQ(catcher.collisions.size(), 1u);
    testing_support::StartCountingAllocations();
    StepFrames(20, 0.02);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    // Still the one contact from before the counting, so the counted steps were spent touching and
    // not apart.
    EXPECT_EQ(catcher.collisions.size(), 1u);
}

TEST_F(ColliderTest, ContentDescribesCollidersAndBodiesAndClonesKeepThem) {
    testing_support::TempFolder folder;
    // The layer's number is given here and its name is used in the scene; the clone is checked for
    // 10 at the end.
    folder.Write("build.json", R"({"scenes": ["Arena"], "layers": {"Coin": 10}})");
    folder.Write("scenes/Arena.json", R"({ "objects": [
        { "name": "Player", "components": [
            { "type": "RigidBody" },
            { "type": "SphereCollider", "radius": 0.25, "center": [0, 0.5, 0] } ] },
        { "name": "Coin", "layer": "Coin", "active": false, "position": [0, 0.5, 0.3],
          "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [0.2, 0.2, 0.1], "center": [0, 0, 0] } ] }
    ] })");
    // Puts the process-wide content folder and layers back even when an ASSERT leaves the test
    // early. It is declared after the temporary folder and so destroyed before it, while the
    // folder the settings point to still exists.
    struct Restore {
        ~Restore() {
            engine::Resources::SetContentFolder(TEST_CONTENT_DIR);
            engine::Layers::Reset();
        }
    } restore;
    engine::Resources::SetContentFolder(folder.Path());
    engine::Scenes::SetSource(std::make_shared<engine::FileSceneSource>(folder.Path()));
    engine::Scenes::LoadNow("Arena");

    SceneObject* player = SceneObject::Find("Player");
    ASSERT_NE(player, nullptr);
    auto* ball = player->GetComponent<engine::SphereCollider>();
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->Radius(), 0.25f);
    EXPECT_EQ(ball->Center(), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_FALSE(ball->IsTrigger());
    EXPECT_NE(ball->AttachedRigidBody(), nullptr);
    // Added after the load, as the scene does not describe it, but before the step whose contact
    // it has to record.
    player->AddComponent<Probe>();

    // The coin template is inactive: it takes no part, but its clone does once active.
    auto* coinTemplate = engine::SceneObject::FindObjectOfType<engine::BoxCollider>(/*includeInactive=*/true);
    ASSERT_NE(coinTemplate, nullptr);
    EXPECT_TRUE(coinTemplate->IsTrigger());
    EXPECT_EQ(coinTemplate->Size(), Vector3(0.2f, 0.2f, 0.1f));
    // The player's sphere alone; the inactive template is not counted.
    EXPECT_EQ(Physics().ColliderCount(), 1);
    SceneObject& coin = engine::Clone(coinTemplate->Owner());
    // The clone is inactive like its template, so cloning alone adds no collider. SetActive does,
    // at once and without a step.
    EXPECT_EQ(Physics().ColliderCount(), 1);
    coin.SetActive(true);
    EXPECT_EQ(Physics().ColliderCount(), 2);
    EXPECT_EQ(coin.Layer(), 10);
    Step(0.02);
    // The clone kept isTrigger, so the player gets OnTriggerContact in place of
    // OnCollisionContact. The single entry also shows that the template itself touched nothing.
    EXPECT_THAT(Contacts("Player"), ElementsAre("OnTriggerContact(Coin)"));
}

}  // namespace
