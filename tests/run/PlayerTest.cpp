// The player: speed steps, the drag sweep and the turn, the tube wall, contacts, lives.

#include <gmock/gmock.h>

#include "audio/AudioSettings.h"
#include "level/Coin.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/run/RunFixture.h"
#include "values/ValueField.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

class PlayerTest : public run_tests::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        BuildRun();
        died = player->Died.Subscribe([this] { ++deaths; });
    }
    SceneObject& Obstacle(Vector3 at) {
        auto& obstacle = SceneObject::Create("Obstacle");
        obstacle.SetLayer(12);
        obstacle.GetTransform().SetPosition(at);
        obstacle.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
        return obstacle;
    }
    static bool Shown(const char* heart) {
        for (engine::Scene* scene : engine::Scenes::AllWithPersistent())
            for (SceneObject* root : scene->Roots())
                if (auto* found = root->GetTransform().Find(heart)) return found->Owner().ActiveSelf();
        return false;
    }
    int deaths = 0;
    engine::Subscription died;
};

TEST_F(PlayerTest, TheSweepBoundScalesWithTheScreenWidth) {
    // 100 pixels at 1024 wide; the headless screen is 1080 wide.
    EXPECT_FLOAT_EQ(player->MaxSweep(), 100.0f * 1080.0f / 1024.0f);
}

TEST_F(PlayerTest, ADragSetsTheTargetSweepBoundedByItsMaximum) {
    Script().MouseMove({500, 900}).MouseDown().ThenNextFrame().MouseMove({530, 900}).ThenNextFrame().MouseMove({1000, 900});
    Step();
    EXPECT_EQ(player->TargetSweep(), 0.0f);  // the frame it went down
    Step();
    EXPECT_FLOAT_EQ(player->TargetSweep(), 30.0f);
    Step();
    EXPECT_FLOAT_EQ(player->TargetSweep(), player->MaxSweep());
}

// A phone has only touch: the first finger's move since the last frame sets the target
// sweep, bounded, and a finger that stays where it is lets the sweep fall back to nothing.
TEST_F(PlayerTest, TheFirstFingerSteersAndAFingerHeldStillLetsTheSweepFallBack) {
    using engine::TouchPhase;
    Script()
        .Touch(0, TouchPhase::Began, {500, 900})
        .ThenNextFrame()
        .Touch(0, TouchPhase::Moved, {540, 900})
        .Touch(1, TouchPhase::Began, {100, 900})
        .ThenNextFrame()
        .Touch(1, TouchPhase::Moved, {900, 900})
        .ThenNextFrame()
        .Touch(0, TouchPhase::Moved, {1500, 900});
    Step(0.02);
    EXPECT_EQ(player->TargetSweep(), 0.0f);  // the frame it touched down
    Step(0.02);
    EXPECT_FLOAT_EQ(player->TargetSweep(), 40.0f);
    Step(0.02);
    EXPECT_FLOAT_EQ(player->TargetSweep(), 40.0f);  // a second finger does not steer
    Step(0.02);
    EXPECT_FLOAT_EQ(player->TargetSweep(), player->MaxSweep());

    // Running, with the finger moving right a little every frame: the player turns.
    player->Active = true;
    player->CenterVelocity = 0.0f;
    float x = 1500.0f;
    const float start = player->Angle();
    for (int frame = 0; frame < 25; ++frame) {
        Script().Touch(0, TouchPhase::Moved, {x += 20.0f, 900});
        Step(0.02);
    }
    float turned = player->Angle() - start;
    if (turned < 0) turned += 360.0f;
    EXPECT_GT(turned, 1.0f);
    EXPECT_GT(player->CurrentSweep(), 0.0f);

    // The finger stays down but still: within three steps nothing is asked for any more,
    // and the sweep dies away, and with it the turn.
    StepFrames(3, 0.02);
    EXPECT_EQ(player->TargetSweep(), 0.0f);
    StepFrames(60, 0.02);
    EXPECT_NEAR(player->CurrentSweep(), 0.0f, 1e-3f);
    const float still = player->Angle();
    StepFrames(25, 0.02);
    EXPECT_NEAR(player->Angle(), still, 1e-3f);
    EXPECT_EQ(engine::Input::TouchCount(), 2);  // both fingers are still down
}

TEST_F(PlayerTest, AFullSweepTurnsAtTheMaximumRateAndNoSweepDoesNotTurn) {
    player->Active = true;
    player->CenterVelocity = 0.0f;
    const float before = player->Angle();
    StepFrames(50, 0.02);  // one second with no sweep
    EXPECT_NEAR(player->Angle(), before, 1e-3f);
    // Holding the right arrow asks for the full sweep; the smoothed sweep closes in on it.
    Script().KeyDown(engine::Key::Right);
    StepFrames(100, 0.02);
    const float a0 = player->Angle();
    StepFrames(50, 0.02);
    float turned = player->Angle() - a0;
    if (turned < 0) turned += 360.0f;
    EXPECT_NEAR(turned, 90.0f, 2.0f);  // 90 degrees a second at (close to) the full sweep
}

TEST_F(PlayerTest, TheWallHoldsThePlayerBetweenItsBounds) {
    player->Active = true;
    StepFrames(50, 0.02);
    engine::Vector3 p = player->GetTransform().Position();
    EXPECT_NEAR(glm::length(engine::Vector2(p.x, p.y)), 4.0f, 1e-4f);  // pressed out to _maxRadius
    player->GetTransform().SetPosition({0, 0, p.z});  // on the axis it stays there
    player->CenterVelocity = -100.0f;
    StepFrames(5, 0.02);
    p = player->GetTransform().Position();
    EXPECT_EQ(engine::Vector2(p.x, p.y), engine::Vector2(0.0f));
}

TEST_F(PlayerTest, SpeedStepsAndBackgroundsFollowThePhysicsStepCount) {
    player->Active = true;
    std::vector<float> factors;
    std::vector<int> sequence;
    for (int step = 1; step <= 15000; ++step) {
        Step(0.02);
        if (step == 1999 || step == 2000 || step == 4000 || step == 6000 || step == 8000) factors.push_back(player->timeRemaining);
        if (step % 1000 == 0) sequence.push_back(player->changeSequence);
    }
    EXPECT_THAT(factors, testing::ElementsAre(10.0f, 12.0f, 16.0f, 22.0f, 22.0f));
    // The number of the next texture after each thousand steps: after 13 comes 1.
    EXPECT_THAT(sequence, testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2));
}

TEST_F(PlayerTest, ObstacleHitsWithinTheCooldownCostOneLife) {
    player->Active = true;
    player->Lives = 2;
    StepFrames(10, 0.02);  // past the cooldown counted from the start of time
    Vector3 at = player->GetTransform().Position();
    Obstacle(at + Vector3(0, 0, 0.6f));
    Step(0.02);
    EXPECT_EQ(player->Lives, 1);
    EXPECT_FALSE(Shown("Heart1"));
    EXPECT_FALSE(Shown("Heart2"));
    EXPECT_TRUE(Shown("Heart3"));
    Obstacle(player->GetTransform().Position() + Vector3(0, 0, 0.6f));  // 0.02 s later: within the cooldown
    Step(0.02);
    EXPECT_EQ(player->Lives, 1);
    EXPECT_TRUE(Logged("Collision happened at time: ", engine::LogLevel::Info));
    StepFrames(10, 0.02);
    Obstacle(player->GetTransform().Position() + Vector3(0, 0, 0.6f));
    Step(0.02);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(Shown("Heart3"));
    EXPECT_FALSE(player->Owner().ActiveSelf());
    EXPECT_FALSE(player->Active);
}

// A counted hit and the death both play the blast, which follows the camera at a third of
// full volume, and leave the death effect where the player was; with sound effects off
// only the effect comes.
TEST_F(PlayerTest, AHitAndADeathBlastAndLeaveTheDeathEffect) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        RestartEngine();
        std::string json = run_tests::RunSceneJson(30.0f, R"(, "_dieEffect": {"ref": 71}, "_blashClip": {"asset": "sound/blast"})");
        json.insert(json.rfind(']'), R"(,
            {"name": "Effects", "active": false, "children": [
                {"id": 70, "name": "Burst", "components": [{"type": "ParticleSystem", "id": 71}]}]},
            {"id": 80, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})");
        BuildRun(json);
        deaths = 0;
        died = player->Died.Subscribe([this] { ++deaths; });
        Tavrin::Audio::AudioSettings::SetEnable(0, sound);
        engine::Transform& camera = engine::SceneObject::Find("Camera")->GetTransform();
        player->Active = true;
        player->Lives = 2;

        for (int hit = 1; hit <= 2; ++hit) {
            StepFrames(10, 0.02);  // past the cooldown
            const Vector3 at = player->GetTransform().Position();
            if (player->Lives == 1) player->Die();
            else player->DieWhenLivesRemaining();
            std::vector<engine::ParticleSystem*> bursts;
            for (engine::SceneObject* root : engine::Scenes::Active().Roots())
                if (root->Name() == "Burst" && root->ActiveSelf()) bursts.push_back(root->GetComponent<engine::ParticleSystem>());
            ASSERT_EQ(bursts.size(), static_cast<std::size_t>(hit));
            EXPECT_EQ(bursts.back()->GetTransform().Position(), at);
            EXPECT_TRUE(bursts.back()->IsPlaying());

            std::vector<engine::AudioSource*> blasts;
            for (engine::Transform* child : camera.Children())
                if (child->Owner().Name() == "Clip") blasts.push_back(child->Owner().GetComponent<engine::AudioSource>());
            if (!sound) {
                EXPECT_TRUE(blasts.empty());
                EXPECT_EQ(engine::SceneObject::Find("Clip"), nullptr);
                continue;
            }
            ASSERT_EQ(blasts.size(), 1u);  // the one of the hit before has gone with its clip's length
            EXPECT_EQ(blasts[0]->Clip(), engine::Resources::Load<engine::AudioClip>("sound/blast"));
            EXPECT_FLOAT_EQ(blasts[0]->Volume(), 0.35f);
            EXPECT_TRUE(blasts[0]->IsPlaying());
            StepSeconds(blasts[0]->Clip()->Length() + 0.1, 0.02);
        }
        EXPECT_EQ(deaths, 1);
        EXPECT_FALSE(player->Owner().ActiveSelf());
    }
}

TEST_F(PlayerTest, AnInactivePlayerOnlyLogsItsCollisionsAndCannotDie) {
    Obstacle(player->GetTransform().Position());
    Step(0.02);
    EXPECT_TRUE(Logged("if mai chla gya!", engine::LogLevel::Info));
    EXPECT_EQ(player->Lives, 3);
    player->Die();
    EXPECT_EQ(deaths, 0);
    player->UpdateHeartUI(0);  // no heart changes
    EXPECT_TRUE(Shown("Heart1"));
}

TEST_F(PlayerTest, ACoinIsCollectedOnTouchActiveOrNot) {
    auto& coin = SceneObject::Create("Coin");
    coin.SetLayer(10);
    coin.GetTransform().SetPosition(player->GetTransform().Position());
    coin.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    coin.AddComponent<Coin>();
    engine::Ref<SceneObject> coinRef = coin;
    Step(0.02);
    EXPECT_FALSE(coinRef);
    EXPECT_EQ(Tavrin::ObjectEssentials::Scriptable::ValueField<int>("COINS").Item()->Get(), 1);
}

TEST_F(PlayerTest, TheAngleIsMeasuredFromPlusXTowardPlusY) {
    const std::pair<Vector3, float> cases[] = {{{4, 0, 0}, 0.0f}, {{0, 4, 0}, 90.0f}, {{-4, 0, 0}, 180.0f}, {{0, -4, 0}, 270.0f}};
    for (auto [at, angle] : cases) {
        player->GetTransform().SetPosition(at);
        EXPECT_NEAR(player->Angle(), angle, 1e-3f);
    }
    player->SetAngle(45.0f);
    Vector3 p = player->GetTransform().Position();
    EXPECT_NEAR(p.x, 4.0f * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(p.y, 4.0f * std::sqrt(0.5f), 1e-4f);
}

}  // namespace
