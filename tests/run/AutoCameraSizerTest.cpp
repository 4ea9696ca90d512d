// Sizing an orthographic camera so that the world, 10 units across, fills the screen's
// height or its width; once only.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/render/Camera.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneObject.h"
#include "run/AutoCameraSizer.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

using engine::SceneObject;

namespace {

class AutoCameraSizerTest : public testing_support::HeadlessTest {
protected:
    // A camera object with a sizer in `mode`, built as a scene file would build it.
    SceneObject& Build(int mode, bool withCamera = true) {
        const std::string camera = withCamera ? R"({"type": "Camera", "orthographic": true, "orthographicSize": 1},)" : "";
        const std::string json = fmt::format(R"({{"objects": [{{"name": "Camera", "components": [
            {0} {{"type": "AutoCameraSizer", "_mode": {1}}}]}}]}})",
                                             camera, mode);
        engine::BuildSceneFile(folder.Write("Sized.json", json), engine::Scenes::Active(), folder.Path());
        return *SceneObject::Find("Camera");
    }
    void SetScreen(engine::Vector2Int size) {
        Backend().SetScreenSize(size);
        Step();  // the backend's size reaches the screen
    }

    testing_support::TempFolder folder;
};

TEST_F(AutoCameraSizerTest, TheCameraIsSizedOnCreationForItsFit) {
    struct Case {
        int mode;
        engine::Vector2Int screen;
        float size;
    };
    const Case cases[] = {
        {0, {1080, 1920}, 5},             // vertical fit: half the world, whatever the screen
        {0, {1920, 1080}, 5},
        {1, {1080, 1920}, 1920.0f / 1080.0f * 5},  // horizontal fit: 10 units across a portrait screen
        {1, {1000, 500}, 2.5f},
        {1, {800, 800}, 5},
    };
    for (const Case& c : cases) {
        RestartEngine();
        SetScreen(c.screen);
        SceneObject& object = Build(c.mode);
        auto& sizer = *object.GetComponent<AutoCameraSizer>();
        EXPECT_TRUE(sizer.Initialized());
        EXPECT_FLOAT_EQ(object.GetComponent<engine::Camera>()->OrthographicSize(), c.size)
            << "mode " << c.mode << " on " << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(AutoCameraSizerTest, InitSizesOnlyOnce) {
    SetScreen({1080, 1920});
    SceneObject& object = Build(1);
    auto& camera = *object.GetComponent<engine::Camera>();
    auto& sizer = *object.GetComponent<AutoCameraSizer>();
    camera.SetOrthographicSize(3);
    SetScreen({500, 1000});
    sizer.Init();
    sizer.Init();
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 3.0f);
    EXPECT_TRUE(sizer.Initialized());

    // Asked for early, on an object that is not active yet: its creation sizes no more.
    auto& early = SceneObject::Create("Early camera");
    early.SetActive(false);
    auto& earlyCamera = early.AddComponent<engine::Camera>();
    auto& earlySizer = early.AddComponent<AutoCameraSizer>();
    EXPECT_FALSE(earlySizer.Initialized());
    earlySizer.Init();
    EXPECT_FLOAT_EQ(earlyCamera.OrthographicSize(), 5.0f);
    earlyCamera.SetOrthographicSize(3);
    early.SetActive(true);
    EXPECT_FLOAT_EQ(earlyCamera.OrthographicSize(), 3.0f);
}

TEST_F(AutoCameraSizerTest, AnObjectWithoutACameraGetsOne) {
    SetScreen({1080, 1920});
    SceneObject& object = Build(0, false);
    ASSERT_NE(object.GetComponent<engine::Camera>(), nullptr);
    EXPECT_FLOAT_EQ(object.GetComponent<engine::Camera>()->OrthographicSize(), 5.0f);
}

}  // namespace
