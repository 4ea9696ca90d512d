// What the physics steps move is drawn between its last two poses, by the frame's share
// of a step; the game itself only ever sees the steps' poses.

#include <gmock/gmock.h>

#include <vector>

#include "platform/loop/EngineModule.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/MotionHistory.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Vector3;

// Moves its object by one unit along x each physics step.
class Mover : public engine::Behaviour {
public:
    void OnPhysicsStep() override {
        if (moving) GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Vector3(1, 0, 0));
    }
    bool moving = true;
};

// Writes down where the objects are while the frame is drawn.
class DrawProbe : public engine::EngineModule {
public:
    void Draw() override {
        for (engine::SceneObject* object : watched) seen.push_back(object->GetTransform().Position().x);
    }
    std::vector<engine::SceneObject*> watched;
    std::vector<float> seen;
};

class MotionHistoryTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        probe = &GetEngine().AddModule(std::make_unique<DrawProbe>());
    }

    engine::SceneObject& Moving(const char* name) {
        auto& object = engine::SceneObject::Create(name);
        object.AddComponent<Mover>();
        probe->watched.push_back(&object);
        return object;
    }

    DrawProbe* probe = nullptr;
};

TEST_F(MotionHistoryTest, AFrameIsDrawnBetweenTheLastTwoStepsAndTheGameKeepsTheStepsPose) {
    auto& ball = Moving("Ball");
    StepFrames(3, 0.02);  // the first step begins the motion, the next ones continue it
    ASSERT_FLOAT_EQ(ball.GetTransform().Position().x, 3.0f);
    probe->seen.clear();

    // Frames of a quarter of a step: the picture trails the game by one step, evenly.
    const double quarter = 0.005;
    std::vector<float> game;
    for (int i = 0; i < 8; ++i) {
        Step(quarter);
        game.push_back(ball.GetTransform().Position().x);
    }
    EXPECT_THAT(probe->seen, testing::Pointwise(testing::FloatNear(1e-4f), std::vector<float>{2.25f, 2.5f, 2.75f, 3.0f, 3.25f, 3.5f, 3.75f, 4.0f}));
    EXPECT_THAT(game, testing::ElementsAre(3, 3, 3, 4, 4, 4, 4, 5)) << "the game sees the steps' poses only";
}

TEST_F(MotionHistoryTest, AJumpOrAFirstMoveIsDrawnWhereItStands) {
    auto& ball = Moving("Ball");
    auto& still = Moving("Still");
    still.GetComponent<Mover>()->moving = false;
    StepFrames(4, 0.02);
    probe->seen.clear();

    // Frame code puts the ball back (a restart): no slide from where it was.
    ball.GetTransform().SetLocalPosition(Vector3(0.0f));
    Step(0.01);
    EXPECT_FLOAT_EQ(probe->seen[0], 0.0f);
    // The first step after the jump is drawn as it ends; the one after it is eased again.
    Step(0.02);
    EXPECT_FLOAT_EQ(probe->seen[2], 1.0f);
    Step(0.02);
    EXPECT_FLOAT_EQ(probe->seen[4], 1.5f);

    // An object that starts to move is drawn at its first step's pose, not slid into it.
    still.GetComponent<Mover>()->moving = true;
    Step(0.02);
    EXPECT_FLOAT_EQ(probe->seen[7], 1.0f);
    Step(0.02);
    EXPECT_FLOAT_EQ(probe->seen[9], 1.5f);
}

TEST_F(MotionHistoryTest, ADestroyedMoverLeavesNothingBehindAndPauseHoldsThePicture) {
    auto& ball = Moving("Ball");
    auto& doomed = engine::SceneObject::Create("Doomed");
    doomed.AddComponent<Mover>();
    StepFrames(4, 0.02);
    Step(0.01);
    EXPECT_EQ(engine::MotionHistory::EasedCount(), 2);
    engine::DestroyImmediate(doomed);
    Step(0.0);
    EXPECT_EQ(engine::MotionHistory::EasedCount(), 1);

    probe->seen.clear();
    engine::Time::SetTimeScale(0.0f);
    StepFrames(3);
    EXPECT_THAT(probe->seen, testing::Each(testing::FloatEq(probe->seen.front())));
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, 4.0f);
}

}  // namespace
