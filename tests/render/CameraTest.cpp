// Where cameras put world points on the screen and back, which camera is the main one,
// and what a camera draws into. No GPU needed.

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Camera;
using engine::Vector3;

class CameraTest : public testing_support::HeadlessTest {
protected:
    // A camera at `position` with no rotation, on a screen of `width` x `height`.
    Camera& MakeCamera(Vector3 position, engine::Vector2Int screen, bool orthographic) {
        Backend().SetScreenSize(screen);
        Step();  // the backend's size reaches the screen
        auto& object = engine::SceneObject::Create("Camera");
        object.GetTransform().SetPosition(position);
        auto& camera = object.AddComponent<Camera>();
        camera.SetOrthographic(orthographic);
        camera.SetFieldOfView(90.0f);  // half the height at distance d is d
        camera.SetOrthographicSize(5.0f);
        return camera;
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, WorldPointsLandOnTheScreenFromTheBottomLeftWithYUp) {
    struct Case {
        bool orthographic;
        engine::Vector2Int screen;
        Vector3 offset;  // from the camera, which looks along +z
        Vector3 screenPoint;
    };
    // Perspective: 90 degrees from bottom to top, so at 10 ahead the top is 10 above the
    // axis and the right edge 10 × aspect to the side. Orthographic: 5 up, 5 × aspect across.
    const Case cases[] = {
        {false, {540, 960}, {0, 0, 10}, {270, 480, 10}},           // straight ahead: the centre
        {false, {540, 960}, {5.625f, 10, 10}, {540, 960, 10}},     // top-right corner
        {false, {540, 960}, {-2.8125f, -5, 10}, {135, 240, 10}},   // +x goes right, +y up
        {false, {540, 960}, {0, 5, 20}, {270, 600, 20}},           // farther away, nearer the centre
        {false, {800, 600}, {6.6666667f, -5, 10}, {600, 150, 10}},
        {false, {800, 600}, {-13.333333f, 10, 10}, {0, 600, 10}},
        {true, {540, 960}, {0, 0, 3}, {270, 480, 3}},
        {true, {540, 960}, {2.8125f, 5, 3}, {540, 960, 3}},
        {true, {540, 960}, {-1.40625f, -2.5f, 50}, {135, 240, 50}},  // distance does not shrink it
        {true, {800, 600}, {3.3333333f, 2.5f, 7}, {600, 450, 7}},
    };
    const Vector3 origin(1, 2, -10);
    for (const Case& c : cases) {
        Camera& camera = MakeCamera(origin, c.screen, c.orthographic);
        std::string what = std::string(c.orthographic ? "orthographic" : "perspective") + " " + std::to_string(c.screen.x) +
                           "x" + std::to_string(c.screen.y) + " offset (" + std::to_string(c.offset.x) + ", " +
                           std::to_string(c.offset.y) + ", " + std::to_string(c.offset.z) + ")";
        ExpectNear(camera.WorldToScreenPoint(origin + c.offset), c.screenPoint, 0.01f, what);
        ExpectNear(camera.ScreenToWorldPoint(c.screenPoint), origin + c.offset, 0.001f, what + " back");
        engine::DestroyImmediate(camera.Owner());
    }
}

TEST_F(CameraTest, ARotatedCameraProjectsAlongItsOwnAxesAndRoundTrips) {
    Camera& camera = MakeCamera({0, 0, 0}, {540, 960}, false);
    // Turned a quarter about y: it looks along world +x and its right is world -z.
    camera.GetTransform().SetEulerAngles({0, 90, 0});
    ExpectNear(camera.WorldToScreenPoint({10, 0, 0}), {270, 480, 10}, 0.01f, "ahead");
    EXPECT_GT(camera.WorldToScreenPoint({10, 0, -2}).x, 270.0f);
    EXPECT_GT(camera.WorldToScreenPoint({10, 2, 0}).y, 480.0f);
    EXPECT_FLOAT_EQ(camera.DistanceAhead({10, 3, -4}), 10.0f);

    camera.GetTransform().SetEulerAngles({20, -35, 10});
    camera.GetTransform().SetPosition({3, -1, 2});
    for (bool orthographic : {false, true}) {
        camera.SetOrthographic(orthographic);
        for (Vector3 world : {Vector3(4, 5, 30), Vector3(-7, 2, 12), Vector3(0.5f, -3, 8)}) {
            Vector3 screen = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, camera.DistanceAhead(world), 1e-4f);
            ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f, orthographic ? "orthographic" : "perspective");
        }
    }
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& first = engine::SceneObject::Create("First").AddComponent<Camera>();
    auto& second = engine::SceneObject::Create("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &first);
    auto& tagged = engine::SceneObject::Create("Tagged");
    tagged.SetTag("MainCamera");
    auto& main = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    first.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    // Enabled again, the first comes after the second; a tag set on a camera that is
    // already enabled counts at once.
    first.Owner().SetActive(true);
    EXPECT_EQ(Camera::Main(), &second);
    first.Owner().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &first);
    first.Owner().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), &second);
    first.Owner().SetActive(false);

    // Cameras draw by depth, lower first.
    main.SetEnabled(true);
    main.SetDepth(-1.0f);
    second.SetDepth(2.0f);
    auto& third = engine::SceneObject::Create("Third").AddComponent<Camera>();
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&main, &third, &second}));
}

TEST_F(CameraTest, ATargetTextureSetsThePixelSizeAndTheAspectUnlessOneIsSet) {
    Camera& camera = MakeCamera({0, 0, 0}, {540, 960}, false);
    EXPECT_EQ(camera.PixelWidth(), 540);
    EXPECT_EQ(camera.PixelHeight(), 960);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);

    engine::RenderTexture target(200, 100);
    camera.SetTargetTexture(&target);
    EXPECT_EQ(camera.PixelWidth(), 200);
    EXPECT_EQ(camera.PixelHeight(), 100);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 5}).x, 100.0f, 1e-3f);

    // An icon of a 16:9 camera 1080 pixels high is 1920 wide.
    camera.SetTargetTexture(nullptr);
    camera.SetAspect(16.0f / 9.0f);
    EXPECT_EQ(static_cast<int>(camera.Aspect() * 1080), 1920);
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
}

}  // namespace
