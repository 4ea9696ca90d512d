// The curved world: objects ahead of the camera bend sideways with the square of their
// distance, and the development overlay that tunes the shader's bend and the camera.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/UiModule.h"
#include "run/CurvePositioner.h"
#include "run/CurvedControls.h"
#include "tests/support/HeadlessFixture.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

class CurvePositionerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        camera = &SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
    }
    void PlaceCamera(float z) { camera->GetTransform().SetPosition({0, 3, z}); }

    engine::Camera* camera = nullptr;
};

// The sideways shift of an object d units ahead of the camera (nothing at or beyond 9.5
// behind it).
float Bend(float d) { return d > -9.5f ? -0.0004f * (d * d - 90.25f) * 0.3f : 0.0f; }

TEST_F(CurvePositionerTest, AnObjectIsShiftedAlongXByTheSquareOfItsDistanceAhead) {
    struct Case {
        float cameraZ, objectZ;
        float shift;
    };
    const Case cases[] = {
        {0, -9.5f, 0},                       // exactly 9.5 behind: unshifted
        {0, -30, 0},                         // farther behind: unshifted
        {0, 0, 0.0004f * 90.25f * 0.3f},     // level with the camera: about 0.011 toward +x
        {0, -9.0f, Bend(-9.0f)},             // just inside the 9.5: a hair toward +x
        {0, 9.5f, 0},                        // 9.5 ahead the bend passes through zero
        {0, 20, -0.0004f * (400 - 90.25f) * 0.3f},  // beyond: toward -x, growing fast
        {0, 100, Bend(100)},
        {40, 40, 0.0004f * 90.25f * 0.3f},   // measured from wherever the camera is
        {40, 30.5f, 0},
    };
    for (const Case& c : cases) {
        RestartEngine();
        camera = &SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
        PlaceCamera(c.cameraZ);
        auto& object = SceneObject::Create("Obstacle");
        object.GetTransform().SetPosition({2, 1, c.objectZ});
        object.AddComponent<CurvePositioner>();
        Step(0.02);
        const Vector3 placed = object.GetTransform().Position();
        const std::string what = "camera at " + std::to_string(c.cameraZ) + ", object at " + std::to_string(c.objectZ);
        EXPECT_NEAR(placed.x, 2.0f + c.shift, 1e-6f) << what;
        EXPECT_FLOAT_EQ(placed.y, 1.0f) << what;  // the vertical factor is 0
        EXPECT_FLOAT_EQ(placed.z, c.objectZ) << what;
    }
    EXPECT_NEAR(0.0004f * 90.25f * 0.3f, 0.011f, 0.0005f);
}

TEST_F(CurvePositionerTest, TheBendIsRecomputedFromTheParentEachStepAndNeverAddsUp) {
    PlaceCamera(0);
    auto& tile = SceneObject::Create("Tile");
    tile.GetTransform().SetPosition({0, 0, 50});
    auto& coin = SceneObject::Create("Coin", &tile.GetTransform());
    coin.GetTransform().SetLocalPosition({1, 0, 2});
    coin.AddComponent<CurvePositioner>();

    Step(0.02);
    EXPECT_NEAR(coin.GetTransform().Position().x, 1.0f + Bend(52), 1e-5f);
    Step(0.02);  // the same place again, not bent twice
    EXPECT_NEAR(coin.GetTransform().Position().x, 1.0f + Bend(52), 1e-5f);

    // The tile is moved (and turned half a turn about the tube's axis): the coin's unbent
    // place follows it.
    tile.GetTransform().SetPosition({0, 0, 5});
    tile.GetTransform().SetEulerAngles({0, 0, 180});
    Step(0.02);
    const Vector3 placed = coin.GetTransform().Position();
    EXPECT_NEAR(placed.x, -1.0f + Bend(7), 1e-5f);
    EXPECT_NEAR(placed.y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(placed.z, 7.0f);
}

class CurvedControlsTest : public testing_support::HeadlessTest {
protected:
    engine::DebugGui& Gui() { return engine::UiModule::Current()->Gui(); }
};

TEST_F(CurvedControlsTest, TheOverlayDrawsThreeRowsInsideTheScreenMargin) {
    Backend().SetScreenSize({800, 600});
    SceneObject::Create("Curve controls").AddComponent<CurvedControls>();
    Step();
    engine::DebugGui& gui = Gui();
    ASSERT_GT(gui.EntryCount(), 0);
    const engine::DebugGui::Entry& area = gui.EntryAt(0);
    EXPECT_EQ(area.kind, engine::DebugGui::Kind::Area);
    EXPECT_EQ(area.rect, (engine::Rect{5, 5, 790, 590}));

    const char* labels[] = {"xOffset", "yOffset", "Cam pos"};
    const float ranges[][2] = {{-20, 20}, {-20, 20}, {-40, 30}};
    const float values[] = {0, 0, -20};
    float previousRowY = 1e9f;
    for (int row = 0; row < 3; ++row) {
        const auto* label = gui.FindLabel(labels[row]);
        const auto* slider = gui.Slider(row);
        ASSERT_NE(label, nullptr) << labels[row];
        ASSERT_NE(slider, nullptr) << labels[row];
        EXPECT_FLOAT_EQ(label->rect.width, 100.0f);
        EXPECT_FLOAT_EQ(slider->min, ranges[row][0]);
        EXPECT_FLOAT_EQ(slider->max, ranges[row][1]);
        EXPECT_FLOAT_EQ(slider->value, values[row]);
        EXPECT_FLOAT_EQ(slider->rect.y, label->rect.y);  // side by side
        EXPECT_GT(slider->rect.x, label->rect.x);
        EXPECT_LT(label->rect.y, previousRowY);  // rows flow from the top down
        previousRowY = label->rect.y;
    }
    EXPECT_EQ(gui.Slider(3), nullptr);
    int resetButtons = 0;
    for (int i = 0; i < gui.EntryCount(); ++i) {
        const auto& entry = gui.EntryAt(i);
        if (entry.kind != engine::DebugGui::Kind::Button) continue;
        EXPECT_EQ(entry.text, "0");
        EXPECT_FLOAT_EQ(entry.rect.width, 30.0f);
        ++resetButtons;
    }
    EXPECT_EQ(resetButtons, 2);  // the camera's row has none
}

TEST_F(CurvedControlsTest, SlidersDriveTheMaterialsBendAndTheCamerasZ) {
    engine::Material ground("Unlit/CurvedWorld"), walls("Unlit/CurvedWorld");
    auto& camera = SceneObject::Create("Camera");
    camera.GetTransform().SetPosition({1, 2, 3});
    auto& controls = SceneObject::Create("Curve controls").AddComponent<CurvedControls>();
    controls.Mats = {&ground, nullptr, &walls};  // an empty slot is passed over
    controls.cam = &camera.GetTransform();

    Step();
    EXPECT_EQ(ground.GetVector("_QOffset"), engine::Vector4(0, 0, 0, 0));
    EXPECT_EQ(camera.GetTransform().Position(), Vector3(1, 2, -20));  // the starting camPos

    Gui().ScriptSlider(0, 4.5f);
    Gui().ScriptSlider(1, -3);
    Gui().ScriptSlider(2, 12);
    Step();
    EXPECT_EQ(controls.Offset, engine::Vector2(4.5f, -3));
    EXPECT_FLOAT_EQ(controls.camPos, 12.0f);
    EXPECT_EQ(ground.GetVector("_QOffset"), engine::Vector4(4.5f, -3, 0, 0));
    EXPECT_EQ(walls.GetVector("_QOffset"), engine::Vector4(4.5f, -3, 0, 0));
    EXPECT_EQ(camera.GetTransform().Position(), Vector3(1, 2, 12));

    // The first "0" resets the x offset, in the same frame's values.
    Gui().ScriptButtonPress("0");
    Step();
    EXPECT_EQ(ground.GetVector("_QOffset"), engine::Vector4(0, -3, 0, 0));

    // The overlay holds the camera's z against anything else that moves it.
    camera.GetTransform().SetPosition({1, 2, 50});
    Step();
    EXPECT_FLOAT_EQ(camera.GetTransform().Position().z, 12.0f);
    EXPECT_EQ(ErrorCount(), 0u);
}

}  // namespace
