// What a hit feels like: the camera's shake, the red flash, the vibration and its switch;
// and the steering setting's scale of a drag.

#include <gmock/gmock.h>

#include "platform/app/AndroidBridge.h"
#include "platform/input/Haptics.h"
#include "platform/ui/Image.h"
#include "run/HitFeedback.h"
#include "tests/run/RunFixture.h"
#include "values/ValueField.h"

using engine::Vector3;

namespace {

class HitFeedbackTest : public run_tests::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        std::string json = run_tests::RunSceneJson();
        json.insert(json.rfind(']'), R"(,
            {"id": 80, "name": "Camera", "tag": "MainCamera", "position": [1, 2, -10], "components": [
                {"type": "Camera"}, {"type": "HitFeedback", "id": 81, "_player": {"ref": 51}, "_flash": {"ref": 91},
                 "_vibration": {"type": 0, "key": "VIBRATION"}}]},
            {"name": "Flash", "components": [{"type": "RectTransform"}, {"type": "Image", "id": 91, "color": "#ff000000"}]})");
        BuildRun(json);
        feedback = engine::SceneObject::Find("Camera")->GetComponent<HitFeedback>();
        camera = &engine::SceneObject::Find("Camera")->GetTransform();
        player->Active = true;
        engine::AndroidBridge::ClearCalls();
    }
    int Vibrations() const {
        int count = 0;
        for (const engine::JavaCall& call : engine::AndroidBridge::Calls()) count += call.method == "vibrate";
        return count;
    }
    HitFeedback* feedback = nullptr;
    engine::Transform* camera = nullptr;
};

// The shake moves the camera across the run axis only and puts it back exactly where the
// follow has it when it ends; the flash rises at once and fades out.
TEST_F(HitFeedbackTest, AHitShakesTheCameraAndFlashesAndBothSettleBack) {
    const Vector3 before = camera->Position();
    player->DieWhenLivesRemaining();
    EXPECT_NEAR(feedback->FlashAlpha(), 0.45f, 1e-4f);
    float largest = 0.0f;
    for (int frame = 0; frame < 10; ++frame) {
        Step(0.02);
        const Vector3 now = camera->Position();
        largest = std::max(largest, glm::length(engine::Vector2(now.x - before.x, now.y - before.y)));
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_GT(feedback->FlashAlpha(), 0.0f);
    StepFrames(20, 0.02);
    EXPECT_EQ(camera->Position().x, before.x);
    EXPECT_EQ(camera->Position().y, before.y);
    EXPECT_EQ(feedback->FlashAlpha(), 0.0f);
}

// The switch is read at each hit: on, a hit vibrates the phone (through the bridge) and
// rumbles a controller, the last one longer; off, neither.
TEST_F(HitFeedbackTest, TheVibrationSwitchDecidesWhetherAHitVibrates) {
    Tavrin::ObjectEssentials::Scriptable::ValueField<bool> vibration{"VIBRATION"};
    ASSERT_NE(vibration.Item(), nullptr);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        vibration.Item()->Set(on);
        engine::AndroidBridge::ClearCalls();
        const int rumbles = engine::Haptics::RumbleCount();
        player->Lives = 3;
        player->DieWhenLivesRemaining();
        EXPECT_EQ(Vibrations(), on ? 1 : 0);
        EXPECT_EQ(engine::Haptics::RumbleCount() - rumbles, on ? 1 : 0);
    }
    vibration.Item()->Set(true);
    engine::AndroidBridge::ClearCalls();
    player->Die();
    ASSERT_EQ(Vibrations(), 1);
    const engine::JavaCall& last = engine::AndroidBridge::Calls().back();
    EXPECT_EQ(std::get<std::int64_t>(last.arguments.at(0)), 250);
}

TEST(SteeringSensitivity, TheMiddleIsTheUnscaledDragAndTheEndsHalveAndDoubleIt) {
    struct Case { float setting, factor; };
    for (Case c : {Case{0.5f, 1.0f}, Case{0.0f, 0.5f}, Case{1.0f, 2.0f}, Case{-3.0f, 0.5f}, Case{7.0f, 2.0f}}) {
        SCOPED_TRACE(c.setting);
        EXPECT_FLOAT_EQ(Game::Player::SensitivityFactor(c.setting), c.factor);
    }
    EXPECT_EQ(Game::Player::SensitivityFactor(0.5f), 1.0f);  // exactly: the steering as designed
}

// A drag is scaled by the stored setting before the sweep's bound is applied.
TEST_F(HitFeedbackTest, TheSteeringSettingScalesADrag) {
    Tavrin::ObjectEssentials::Scriptable::ValueField<float> steering{"STEERING"};
    ASSERT_NE(steering.Item(), nullptr);
    steering.Item()->Set(1.0f);
    Script().MouseMove({500, 900}).MouseDown().ThenNextFrame().MouseMove({520, 900});
    Step();
    Step();
    EXPECT_FLOAT_EQ(player->TargetSweep(), 40.0f);
    steering.Item()->Set(0.5f);
}

}  // namespace
