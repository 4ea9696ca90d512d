// Contact hooks: who hears of a pair that begins touching, what they are told, and when.

#include <gmock/gmock.h>

#include "platform/scene/Lifetime.h"
#include "tests/platform/physics/PhysicsTest.h"

using engine::SceneObject;
using engine::Vector3;
using physics_test::Catcher;
using physics_test::Mover;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Probe;

namespace {

// Builds small overlapping scenes, runs frames of a chosen length and checks which contact hooks
// fired, in which order and with what data. Ball and Crate put a probe on each object, and by
// default the ball brings the rigid body that a pair needs. A step of 0.02 seconds makes one
// physics step, in which movement comes first and contacts are dispatched after it. The probes
// write to one shared log that Contacts filters by object name, while a Catcher keeps the
// arguments themselves. Several tests plant an action in a probe to destroy, move, create or throw
// in the middle of a dispatch.
class ContactTest : public physics_test::PhysicsTest {};

TEST_F(ContactTest, ATriggerOnEitherSideMakesBothSidesHearATriggerContactElseACollision) {
    struct Case {
        bool ballIsTrigger, crateIsTrigger;
        const char* hook;
    };
    for (Case c : {Case{false, false, "OnCollisionContact"}, Case{true, false, "OnTriggerContact"},
                   Case{false, true, "OnTriggerContact"}, Case{true, true, "OnTriggerContact"}}) {
        SCOPED_TRACE(testing::Message() << "ball trigger " << c.ballIsTrigger << ", crate trigger " << c.crateIsTrigger);
        RestartEngine();
        // SetUp clears the shared log once per test, not once per case, so entries left by the
        // previous case would break the exact matches below.
        Probe::Entries().clear();
        Ball("Ball", Vector3(0.0f)).SetIsTrigger(c.ballIsTrigger);
        // The crate's near face is at z = 0.9 - 0.5 = 0.4 and the ball reaches to 0.5, so the pair
        // overlaps by 0.1 from the start. Most tests here reuse this placement.
        Crate("Crate", Vector3(0.0f, 0.0f, 0.9f)).SetIsTrigger(c.crateIsTrigger);
        Step(0.02);
        EXPECT_THAT(Contacts("Ball"), ElementsAre(std::string(c.hook) + "(Crate)"));
        EXPECT_THAT(Contacts("Crate"), ElementsAre(std::string(c.hook) + "(Ball)"));
    }
}

TEST_F(ContactTest, ACollisionTellsEachSideAboutTheOtherWithContactsFacingIt) {
    auto& ball = Ball("Player", Vector3(0.0f));
    auto& crate = Crate("Obstacle", Vector3(0.0f, 0.0f, 0.9f));
    auto& playerSide = ball.Owner().AddComponent<Catcher>();
    auto& obstacleSide = crate.Owner().AddComponent<Catcher>();
    Step(0.02);

    ASSERT_EQ(playerSide.collisions.size(), 1u);
    const engine::Collision& hit = playerSide.collisions[0];
    EXPECT_EQ(hit.collider.Get(), &crate);
    EXPECT_EQ(hit.sceneObject.Get(), &crate.Owner());
    // Crate adds no rigid body unless asked, so the player's side gets an empty reference, while
    // the obstacle's side below gets the ball's body.
    EXPECT_FALSE(hit.rigidBody);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.z, -1.0f, 1e-4f);  // from the obstacle toward the player
    // Separation is negative while shapes overlap: 0.4 - 0.5 = -0.1. The contact point lies midway
    // between the two surfaces, at (0.4 + 0.5) / 2 = 0.45.
    EXPECT_NEAR(hit.contacts[0].separation, -0.1f, 1e-4f);
    EXPECT_NEAR(hit.contacts[0].point.z, 0.45f, 1e-4f);

    ASSERT_EQ(obstacleSide.collisions.size(), 1u);
    const engine::Collision& taken = obstacleSide.collisions[0];
    EXPECT_EQ(taken.collider.Get(), &ball);
    EXPECT_EQ(taken.sceneObject.Get(), &ball.Owner());
    EXPECT_EQ(taken.rigidBody.Get(), ball.Owner().GetComponent<engine::RigidBody>());
    ASSERT_FALSE(taken.contacts.empty());
    // The same contact is mirrored for the other side: the normal points toward whoever is being
    // told, so its sign flips.
    EXPECT_NEAR(taken.contacts[0].normal.z, 1.0f, 1e-4f);
}

TEST_F(ContactTest, APairReportsOnceWhileTouchingAndAgainWhenItTouchesAnew) {
    Ball("Ball", Vector3(0.0f));
    auto& crate = Crate("Crate", Vector3(0.0f, 0.0f, 0.9f));
    StepFrames(5, 0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)"));

    crate.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 1.1f));  // 0.1 apart
    StepFrames(3, 0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)"));

    // The near face is now at 0.45, which is 0.05 inside the ball. The frames spent apart ended
    // the first touch, so this one counts as new and both sides hear a second report.
    crate.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 0.95f));
    StepFrames(3, 0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)", "OnCollisionContact(Crate)"));
    EXPECT_THAT(Contacts("Crate"), ElementsAre("OnCollisionContact(Ball)", "OnCollisionContact(Ball)"));
}

TEST_F(ContactTest, HooksGoToTheObjectOfTheRigidBodyAndAPairNeedsOne) {
    // No body on either side: nothing is reported.
    Ball("Loose", Vector3(0.0f), 0.5f, /*body=*/false);
    // The two shapes overlap by 0.1, so the silence comes from the missing body and not from
    // distance.
    Crate("Wall", Vector3(0.0f, 0.0f, 0.9f));
    StepFrames(2, 0.02);
    EXPECT_THAT(Contacts("Loose"), IsEmpty());
    EXPECT_THAT(Contacts("Wall"), IsEmpty());

    // A collider below a body: its side is heard on the body's object, not on its own.
    auto& rider = Thing("Rider", Vector3(10.0f, 0.0f, 0.0f), /*body=*/true);
    auto& hand = Ball("Hand", Vector3(10.0f, 0.0f, 1.0f), 0.2f, /*body=*/false, &rider.GetTransform());
    auto& grip = Ball("Grip", Vector3(10.0f, 0.0f, 1.3f), 0.2f, /*body=*/false, &rider.GetTransform());
    // The post spans z 1.4 to 1.6. The grip reaches 1.5 and touches it, while the hand ends at 1.2
    // and stays clear, so one pair is expected.
    Crate("Post", Vector3(10.0f, 0.0f, 1.5f), Vector3(0.2f));
    Step(0.02);
    // The hand and the grip overlap but belong to one body: they do not touch each other.
    EXPECT_THAT(Contacts("Rider"), ElementsAre("OnCollisionContact(Post)"));
    EXPECT_THAT(Contacts("Grip"), IsEmpty());
    EXPECT_THAT(Contacts("Hand"), IsEmpty());
    // The post is told the name of the collider that touched it, although the hook for the other
    // side went to the rider.
    EXPECT_THAT(Contacts("Post"), ElementsAre("OnCollisionContact(Grip)"));
    EXPECT_EQ(hand.AttachedRigidBody(), rider.GetComponent<engine::RigidBody>());
    EXPECT_EQ(&grip.ContactReceiver(), &rider);
}

TEST_F(ContactTest, ContactsComeInsideEachPhysicsStepAtThatStepsTime) {
    auto& runner = Ball("Runner", Vector3(0.0f), 0.3f);
    // One unit per physics step matches the spacing of the gates. With radius 0.3 the runner at x
    // = 1 covers 0.7 to 1.3, which meets the gate at 0.9 to 1.1 but not the next one, starting at
    // 1.9.
    runner.Owner().AddComponent<Mover>().step = Vector3(1.0f, 0.0f, 0.0f);
    auto& catcher = runner.Owner().AddComponent<Catcher>();
    runner.Owner().GetComponent<Probe>()->recordPhase = true;
    for (int i = 1; i <= 3; ++i)
        Crate("Gate" + std::to_string(i), Vector3(static_cast<float>(i), 0.0f, 0.0f), Vector3(0.2f)).SetIsTrigger(true);

    // Clearing after the scene is built drops the creation hooks, so the exact list below begins
    // at OnStart.
    Probe::Entries().clear();
    Step(0.06);  // three steps in one frame: the runner reaches one gate per step
    EXPECT_THAT(Probe::Entries(), testing::IsSupersetOf({"Runner.OnTriggerContact(Gate1)@Physics",
                                                         "Runner.OnTriggerContact(Gate2)@Physics",
                                                         "Runner.OnTriggerContact(Gate3)@Physics"}));
    // The strict order shows that contacts are not gathered until the end of the frame: each
    // follows the OnPhysicsStep that moved the runner, and all precede OnUpdate.
    EXPECT_THAT(Probe::HooksOf("Runner"),
                ElementsAre("OnStart", "OnPhysicsStep", "OnTriggerContact(Gate1)", "OnPhysicsStep",
                            "OnTriggerContact(Gate2)", "OnPhysicsStep", "OnTriggerContact(Gate3)", "OnUpdate",
                            "OnLateUpdate"));
    ASSERT_EQ(catcher.triggers.size(), 3u);
    EXPECT_NEAR(catcher.triggers[0].time, 0.02f, 1e-6f);
    EXPECT_NEAR(catcher.triggers[1].time, 0.04f, 1e-6f);
    EXPECT_NEAR(catcher.triggers[2].time, 0.06f, 1e-6f);
}

TEST_F(ContactTest, ATimeScaleOfZeroRunsNoStepAndReportsNothing) {
    engine::Time::SetTimeScale(0.0f);
    Ball("Ball", Vector3(0.0f));
    Crate("Crate", Vector3(0.0f, 0.0f, 0.9f));
    StepFrames(5, 0.02);
    EXPECT_THAT(Contacts("Ball"), IsEmpty());

    engine::Time::SetTimeScale(1.0f);
    // The pair has overlapped all along, but no step had seen it yet, so the first step that runs
    // reports it as a new touch.
    Step(0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)"));
}

TEST_F(ContactTest, AHookThatDestroysTheOtherObjectAtOnceLeavesTheOtherSideUntold) {
    auto& ball = Ball("Ball", Vector3(0.0f));
    auto& crate = Crate("Crate", Vector3(0.0f, 0.0f, 0.9f));
    // Far also overlaps the crate at a corner, but neither has a rigid body, so the ball's two
    // pairs are the only ones.
    auto& far = Crate("Far", Vector3(0.0f, 0.9f, 0.0f));  // a second pair of the same step
    crate.SetIsTrigger(true);
    ball.Owner().GetComponent<Probe>()->actions["OnTriggerContact(Crate)"] = [&](Probe&) {
        engine::DestroyImmediate(crate.Owner());
        engine::DestroyImmediate(far.Owner());
    };
    Step(0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnTriggerContact(Crate)"));
    EXPECT_THAT(Contacts("Crate"), IsEmpty());
    EXPECT_THAT(Contacts("Far"), IsEmpty());
    // Only the ball's collider is left. The further frames check that nothing still refers to the
    // destroyed ones.
    EXPECT_EQ(engine::PhysicsModule::Current()->ColliderCount(), 1);
    StepFrames(2, 0.02);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ContactTest, AHookThatDestroysItsOwnObjectAtOnceEndsThePairForEveryone) {
    auto& ball = Ball("Ball", Vector3(0.0f));
    Crate("Crate", Vector3(0.0f, 0.0f, 0.9f));
    // A second probe on the same object, with its own label, shows that the remaining behaviours
    // of a destroyed object are skipped too, not just the other side.
    auto& second = ball.Owner().AddComponent<Probe>();
    second.label = "BallAgain";
    ball.Owner().GetComponent<Probe>()->actions["OnCollisionContact(Crate)"] = [&](Probe& self) {
        engine::DestroyImmediate(self.Owner());
    };
    Step(0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)"));
    EXPECT_THAT(Contacts("BallAgain"), IsEmpty());
    EXPECT_THAT(Contacts("Crate"), IsEmpty());
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ContactTest, ADeferredDestroyLetsBothSidesHearOfThePairOnce) {
    auto& player = Ball("Player", Vector3(0.0f));
    auto& coin = Ball("Coin", Vector3(0.0f, 0.0f, 0.8f), 0.4f, /*body=*/false);
    coin.SetIsTrigger(true);
    player.Owner().GetComponent<Probe>()->actions["OnTriggerContact(Coin)"] = [&](Probe&) { engine::Destroy(coin.Owner()); };
    // The reference turns false once the object is destroyed, so it can be tested after the step,
    // when `coin` itself must no longer be used.
    engine::Ref<SceneObject> coinObject = &coin.Owner();
    Step(0.02);
    EXPECT_THAT(Contacts("Player"), ElementsAre("OnTriggerContact(Coin)"));
    EXPECT_THAT(Contacts("Coin"), ElementsAre("OnTriggerContact(Player)"));
    EXPECT_FALSE(coinObject);
    StepFrames(2, 0.02);
    EXPECT_THAT(Contacts("Player"), ElementsAre("OnTriggerContact(Coin)"));
}

TEST_F(ContactTest, WhatHooksMoveOrCreateTakesPartFromTheNextStep) {
    auto& ball = Ball("Ball", Vector3(0.0f));
    auto& crate = Crate("Crate", Vector3(0.0f, 0.0f, 0.9f));
    ball.Owner().GetComponent<Probe>()->actions["OnCollisionContact(Crate)"] = [&](Probe&) {
        crate.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
        // Spawned overlaps the ball by 0.1 as soon as it exists, yet the pairs of the running step
        // are already settled, so it is first reported in the next one.
        Crate("Spawned", Vector3(0.0f, -0.9f, 0.0f));
    };
    Step(0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)"));
    EXPECT_THAT(Contacts("Crate"), ElementsAre("OnCollisionContact(Ball)"));  // told in the same step
    Step(0.02);
    EXPECT_THAT(Contacts("Ball"), ElementsAre("OnCollisionContact(Crate)", "OnCollisionContact(Spawned)"));
}

TEST_F(ContactTest, ABehaviourMadeInsideAStepCanHearOfAContactBeforeItsOnStart) {
    Ball("Ball", Vector3(0.0f));
    Probe& spawner = *Ball("Spawner", Vector3(0.0f, 20.0f, 0.0f)).Owner().GetComponent<Probe>();
    // Both objects get their OnStart in this frame, so the spawning action runs in a later frame
    // that has two steps.
    Step(0.02);  // start both
    spawner.actions["OnPhysicsStep"] = [](Probe& self) {
        Ball("Spawned", Vector3(0.0f, 0.0f, 0.9f));  // touches Ball from the next step on
        self.actions.erase("OnPhysicsStep");
    };
    Step(0.04);  // two steps: made in the first, touching in the second, started in the next frame
    EXPECT_THAT(Probe::HooksOf("Spawned"), ElementsAre("OnCreate", "OnEnable", "OnCollisionContact(Ball)"));
    Step(0.02);
    // Index 3 is the entry right after OnCreate, OnEnable and the contact, so OnStart comes in the
    // frame after the one that made the object.
    EXPECT_EQ(Probe::HooksOf("Spawned").at(3), "OnStart");
}

TEST_F(ContactTest, AnErrorInAContactHookIsLoggedAndTheDispatchGoesOn) {
    auto& ball = Ball("Ball", Vector3(0.0f));
    Crate("Crate", Vector3(0.0f, 0.0f, 0.9f)).SetIsTrigger(true);
    ball.Owner().GetComponent<Probe>()->actions["OnTriggerContact(Crate)"] = [](Probe&) {
        throw engine::InvalidOperationError("no coin here");
    };
    Step(0.02);
    EXPECT_TRUE(Logged("OnTriggerContact on 'Ball' failed: no coin here", engine::LogLevel::Error));
    // The throw ends the ball's hook alone; the crate's side of the same pair is still told.
    EXPECT_THAT(Contacts("Crate"), ElementsAre("OnTriggerContact(Ball)"));
}

TEST_F(ContactTest, OnlyActiveAndEnabledBehavioursHearContacts) {
    auto& ball = Ball("Ball", Vector3(0.0f));
    Crate("Crate", Vector3(0.0f, 0.0f, 0.9f));
    // Disabling the probe silences that behaviour only. The collider and body keep working, so the
    // crate still hears of the ball.
    ball.Owner().GetComponent<Probe>()->SetEnabled(false);
    Step(0.02);
    EXPECT_THAT(Contacts("Ball"), IsEmpty());
    EXPECT_THAT(Contacts("Crate"), ElementsAre("OnCollisionContact(Ball)"));
}

}  // namespace

// A collider's rigid body is looked for again when its own chain of objects changes: a
// body added above it, the collider moved out from under it, or under another one.
TEST_F(ContactTest, TheBodyOfAColliderFollowsChangesOfItsOwnChainOfObjects) {
    auto& holder = Thing("Holder", Vector3(0.0f), /*body=*/false);
    auto& cart = Thing("Cart", Vector3(5.0f, 0.0f, 0.0f), /*body=*/true);
    auto& ball = Ball("Loose", Vector3(0.0f), 0.5f, /*body=*/false, &holder.GetTransform());
    Crate("Wall", Vector3(0.0f, 0.0f, 0.9f));
    StepFrames(2, 0.02);
    EXPECT_THAT(Contacts("Holder"), IsEmpty());

    holder.AddComponent<engine::RigidBody>();
    Step(0.02);
    EXPECT_THAT(Contacts("Holder"), ElementsAre("OnCollisionContact(Wall)"));
    EXPECT_EQ(ball.AttachedRigidBody(), holder.GetComponent<engine::RigidBody>());

    ball.GetTransform().SetParent(nullptr);  // it stays where it is, touching the wall, with no body
    StepFrames(2, 0.02);
    EXPECT_THAT(Contacts("Loose"), IsEmpty());

    ball.GetTransform().SetParent(&cart.GetTransform());
    Step(0.02);
    EXPECT_THAT(Contacts("Cart"), ElementsAre("OnCollisionContact(Wall)"));
    EXPECT_THAT(Contacts("Holder"), ElementsAre("OnCollisionContact(Wall)"));  // nothing more
}
