// Obstacles: they stay small and still until the player comes near, then grow in and spin.

#include <gmock/gmock.h>

#include "level/RotateAnimator.h"
#include "level/WakeUp.h"
#include "level/WakeUpAnimation.h"
#include "platform/scene/Fields.h"
#include "platform/time/Time.h"
#include "platform/ui/Animator.h"
#include "tests/support/HeadlessFixture.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

template <class T>
void SetFields(T& component, const char* json) {
    engine::FieldReader reader("test");
    engine::FieldsOf<T>().Read(engine::ParseJson(json, "test"), component, reader);
}

class ObstacleAnimationTest : public testing_support::HeadlessTest {
protected:
    SceneObject& Player(Vector3 at) {
        auto& player = SceneObject::Create("Player");
        player.SetTag("Player");
        player.GetTransform().SetPosition(at);
        return player;
    }
    // An obstacle made at scale 0 with a spin, waking at 30 units (made inactive so that its
    // fields are in place before it wakes, as a scene or template would have them).
    SceneObject& Obstacle(Vector3 at) {
        auto& obstacle = SceneObject::Create("Obstacle");
        obstacle.SetActive(false);
        obstacle.GetTransform().SetPosition(at);
        obstacle.GetTransform().SetLocalScale(Vector3(0.0f));
        SetFields(obstacle.AddComponent<RotateAnimator>(), R"({"_speed": 90})");
        obstacle.AddComponent<engine::Animator>();  // the engine's own: never switched
        obstacle.AddComponent<WakeUp>();
        obstacle.SetActive(true);
        return obstacle;
    }
    static float Spin(const SceneObject& obstacle) { return obstacle.GetTransform().LocalEulerAngles().z; }
};

TEST_F(ObstacleAnimationTest, AnObstacleWakesOnceThePlayerIsWithinReachThenGrowsAndSpins) {
    auto& player = Player({0, 0, -40});
    auto& obstacle = Obstacle({0, 0, 0});
    EXPECT_FALSE(obstacle.GetComponent<RotateAnimator>()->Enabled());
    EXPECT_TRUE(obstacle.GetComponent<engine::Animator>()->Enabled());
    StepFrames(10, 0.1);
    EXPECT_EQ(obstacle.GetComponent<WakeUp>()->CurrentState(), WakeUp::State::None);
    EXPECT_EQ(obstacle.GetTransform().LocalScale(), Vector3(0.0f));

    player.GetTransform().SetPosition({0, 0, -30});  // exactly at reach
    Step(0.1);  // wakes, and the growth takes its first step at once
    EXPECT_EQ(obstacle.GetComponent<WakeUp>()->CurrentState(), WakeUp::State::WakedUp);
    EXPECT_NEAR(obstacle.GetTransform().LocalScale().x, 0.2f, 1e-5f);
    StepFrames(3, 0.1);
    EXPECT_NEAR(obstacle.GetTransform().LocalScale().x, 0.8f, 1e-5f);
    EXPECT_FALSE(obstacle.GetComponent<RotateAnimator>()->Enabled());  // no spin while growing
    Step(0.1);  // 0.5 s after waking: full size, and the spin is switched on
    EXPECT_EQ(obstacle.GetTransform().LocalScale(), Vector3(1.0f));
    EXPECT_TRUE(obstacle.GetComponent<RotateAnimator>()->Enabled());
    Step(1.0);
    EXPECT_NEAR(Spin(obstacle), 90.0f, 1e-3f);  // a quarter turn per second of game time

    player.GetTransform().SetPosition({0, 0, -100});  // away and back: nothing happens again
    Step(0.1);
    player.GetTransform().SetPosition({0, 0, -1});
    Step(0.1);
    EXPECT_EQ(obstacle.GetTransform().LocalScale(), Vector3(1.0f));
}

TEST_F(ObstacleAnimationTest, ReachIsAStraightLineDistanceInAllThreeAxes) {
    struct Case {
        Vector3 player;
        bool wakes;
    };
    const Case cases[] = {
        {{0, 0, -30}, true},        // exactly at reach along the tube
        {{18, 24, 0}, true},        // exactly 30 away across the tube
        {{18, 24, 0.5f}, false},    // the same, a little along the tube too
        {{0, 0, -30.01f}, false},   // a hair farther
    };
    for (const Case& c : cases) {
        RestartEngine();
        Player(c.player);
        auto& obstacle = Obstacle({0, 0, 0});
        StepFrames(2, 0.1);
        EXPECT_EQ(obstacle.GetComponent<WakeUp>()->CurrentState() == WakeUp::State::WakedUp, c.wakes)
            << "player at " << c.player.x << ", " << c.player.y << ", " << c.player.z;
    }
}

TEST_F(ObstacleAnimationTest, WithNoPlayerAnObstacleNeverWakes) {
    auto& obstacle = Obstacle({0, 0, 0});
    Player({0, 0, 0});  // tagged only after the obstacle looked for it
    StepFrames(20, 0.1);
    EXPECT_EQ(obstacle.GetComponent<WakeUp>()->CurrentState(), WakeUp::State::None);
    EXPECT_FALSE(obstacle.GetComponent<RotateAnimator>()->Enabled());
    EXPECT_EQ(obstacle.GetTransform().LocalScale(), Vector3(0.0f));
}

TEST_F(ObstacleAnimationTest, TheScaleAnimationCompletesOneFrameAfterArriving) {
    auto& object = SceneObject::Create("Pop");
    auto& animation = object.AddComponent<WakeUpAnimation>();
    SetFields(animation, R"({"_startScale": [0, 0, 0], "_endScale": [2, 2, 2], "_speed": 2})");
    int completed = 0;
    auto subscription = animation.Completed.Subscribe([&] { ++completed; });
    Step(0.1);
    animation.StartAnim();  // first step at once: 0.2 of the way
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 0.4f, 1e-5f);
    StepFrames(4, 0.1);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(completed, 0);
    Step(0.1);
    EXPECT_EQ(completed, 1);
}

TEST_F(ObstacleAnimationTest, AScaleAnimationThatPlaysOnEnablePopsOnceTheObstacleHasGrown) {
    auto& player = Player({0, 0, -40});
    auto& obstacle = SceneObject::Create("Obstacle");
    obstacle.SetActive(false);
    obstacle.GetTransform().SetLocalScale(Vector3(0.5f));
    obstacle.AddComponent<WakeUp>();
    SetFields(obstacle.AddComponent<WakeUpAnimation>(),
              R"({"_startScale": [1.5, 1.5, 1.5], "_endScale": [1, 1, 1], "_speed": 4, "_playOnEnable": true})");
    obstacle.SetActive(true);
    StepFrames(3, 0.1);
    EXPECT_EQ(obstacle.GetTransform().LocalScale(), Vector3(0.5f)) << "the pop waits for the wake-up";
    player.GetTransform().SetPosition({0, 0, -10});
    StepFrames(5, 0.1);  // grown to full size; the pop starts as the animation is switched on
    EXPECT_NEAR(obstacle.GetTransform().LocalScale().x, 1.5f - 0.5f * 0.4f, 1e-5f);
    StepFrames(3, 0.1);
    EXPECT_EQ(obstacle.GetTransform().LocalScale(), Vector3(1.0f));
}

TEST_F(ObstacleAnimationTest, NothingMovesWhileTimeStandsStill) {
    Player({0, 0, -10});
    auto& obstacle = Obstacle({0, 0, 0});
    engine::Time::SetTimeScale(0.0f);
    StepFrames(20, 0.1);
    EXPECT_EQ(obstacle.GetComponent<WakeUp>()->CurrentState(), WakeUp::State::WakedUp);  // the trigger still runs
    EXPECT_EQ(obstacle.GetTransform().LocalScale(), Vector3(0.0f));
    EXPECT_EQ(Spin(obstacle), 0.0f);
}

}  // namespace
