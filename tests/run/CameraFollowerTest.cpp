// The camera follower: the width fit before the first frame, and the smoothed follow
// along z in each physics step.
//
// The camera sees 90 degrees from bottom to top on a square screen, so at d units ahead
// it shows 2d units across: a target 10 ahead shows a width of 20.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneObject.h"
#include "run/CameraFollower.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

struct Rig {
    Vector3 camera{0, 0, 0};
    float offset = 10;
    float minWidth = 0, maxWidth = 1000;
    float lerbSpeed = 5;
    bool active = true;
};

class CameraFollowerTest : public testing_support::HeadlessTest {
protected:
    // A main camera carrying the follower, and its target 10 units ahead.
    CameraFollower& Build(const Rig& s) {
        Backend().SetScreenSize({1000, 1000});
        Step();  // the backend's size reaches the screen
        const std::string json = fmt::format(R"({{"objects": [
            {{"id": 1, "name": "Player", "position": [0, 0, 10]}},
            {{"name": "Main Camera", "tag": "MainCamera", "position": [{0}, {1}, {2}], "components": [
                {{"type": "Camera", "fieldOfView": 90}},
                {{"type": "CameraFollower", "_offset": {3}, "_target": {{"ref": 1}}, "_lerbSpeed": {4},
                  "_minAndMaxWidthAtTarget": [{5}, {6}], "Active": {7}}}]}}]}})",
                                             s.camera.x, s.camera.y, s.camera.z, s.offset, s.lerbSpeed, s.minWidth,
                                             s.maxWidth, s.active);
        engine::BuildSceneFile(folder.Write("Follow.json", json), engine::Scenes::Active(), folder.Path());
        return *SceneObject::Find("Main Camera")->GetComponent<CameraFollower>();
    }
    static float Offset(const CameraFollower& follower) {
        return static_cast<float>(engine::FieldsOf<CameraFollower>().Write(follower).Find("_offset")->AsDouble());
    }
    static Vector3 CameraPosition() { return engine::Camera::Main()->GetTransform().Position(); }
    static void MoveTarget(float z) { SceneObject::Find("Player")->GetTransform().SetPosition({0, 0, z}); }

    testing_support::TempFolder folder;
};

TEST_F(CameraFollowerTest, TheWidthAtTheTargetIsFittedIntoItsRangeBeforeTheFirstFrame) {
    struct Case {
        float minWidth, maxWidth;
        float cameraZ, offset;  // after the fit
    };
    const Case cases[] = {
        {15, 25, 0, 10},  // inside: nothing moves
        {20, 30, 0, 10},  // the bounds belong to the range
        {10, 20, 0, 10},
        {40, 60, -10, 20},  // half the minimum: one depth back, twice the distance
        {30, 60, -5, 15},
        {5, 10, 5, 5},  // too wide: toward the target until the maximum is met
    };
    for (const Case& c : cases) {
        RestartEngine();
        engine::Log::ClearRecords();
        CameraFollower& follower = Build({.minWidth = c.minWidth, .maxWidth = c.maxWidth, .active = false});
        Step();
        const std::string what = fmt::format("range [{}, {}]", c.minWidth, c.maxWidth);
        EXPECT_TRUE(Logged("Current Width:20", engine::LogLevel::Info)) << what;
        EXPECT_NEAR(CameraPosition().z, c.cameraZ, 1e-4f) << what;
        EXPECT_NEAR(Offset(follower), c.offset, 1e-4f) << what;
        // Measured again from where it now stands, the width is the bound it was fitted to.
        const auto* camera = engine::Camera::Main();
        const float depth = 10.0f - CameraPosition().z;
        EXPECT_NEAR(2.0f * std::abs(camera->ScreenToWorldPoint({0, 500, depth}).x), std::clamp(20.0f, c.minWidth, c.maxWidth),
                    1e-3f)
            << what;
    }
}

TEST_F(CameraFollowerTest, EachPhysicsStepClosesPartOfTheGapAtTheFollowRate) {
    struct Case {
        float lerbSpeed;
        float afterOneStep, afterTwoSteps;  // camera z, following a target that jumped from 10 to 20
    };
    // k = speed × 0.02, clamped to [0, 1]: the follow point (camera z + 10) moves k of the way.
    const Case cases[] = {
        {5, 1, 1.9f},     // k = 0.1
        {25, 5, 7.5f},    // k = 0.5
        {100, 10, 10},    // k = 2, clamped: there in one step
        {-5, 0, 0},       // k clamped to 0: the camera never moves
    };
    for (const Case& c : cases) {
        RestartEngine();
        Build({.camera = {3, 2, 0}, .lerbSpeed = c.lerbSpeed});
        Step(0.02);  // the first frame: the fit leaves everything in place, one step of no gap
        ASSERT_NEAR(CameraPosition().z, 0.0f, 1e-5f);
        MoveTarget(20);
        Step(0.02);
        EXPECT_NEAR(CameraPosition().z, c.afterOneStep, 1e-4f) << "speed " << c.lerbSpeed;
        Step(0.02);
        EXPECT_NEAR(CameraPosition().z, c.afterTwoSteps, 1e-4f) << "speed " << c.lerbSpeed;
        EXPECT_FLOAT_EQ(CameraPosition().x, 3.0f);  // only z follows
        EXPECT_FLOAT_EQ(CameraPosition().y, 2.0f);
    }
}

TEST_F(CameraFollowerTest, TheFollowKeepsTheDistanceThatTheWidthFitChose) {
    Build({.minWidth = 40, .maxWidth = 60});
    Step(0.02);
    MoveTarget(50);
    StepSeconds(5, 0.02);
    EXPECT_NEAR(CameraPosition().z, 30.0f, 1e-3f);  // 20 behind, no longer 10
}

TEST_F(CameraFollowerTest, WhileNotActiveTheCameraStaysWhereItIs) {
    CameraFollower& follower = Build({});
    Step(0.02);
    MoveTarget(20);
    Step(0.02);
    follower.Active = false;
    const float stoppedAt = CameraPosition().z;
    StepFrames(10, 0.02);
    EXPECT_FLOAT_EQ(CameraPosition().z, stoppedAt);

    follower.Active = true;
    Step(0.02);
    EXPECT_GT(CameraPosition().z, stoppedAt);
}

}  // namespace
