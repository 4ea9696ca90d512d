// What a hit feels like: the camera's shake, the red flash, the vibration and its switch;
// and the steering setting's scale of a drag.

#include <gmock/gmock.h>

#include "platform/app/AndroidBridge.h"
#include "platform/input/Haptics.h"
#include "platform/render/Camera.h"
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

// The shake is drawn only: the camera's transform never moves, its drawn view does. It
// jolts in the frame of the hit, dies away smoothly to nothing (no jump back at the end)
// and the flash rises at once and fades out.
TEST_F(HitFeedbackTest, AHitShakesTheDrawnViewAndFlashesAndBothSettleBack) {
    const Vector3 before = camera->Position();
    const engine::Camera& view = *camera->Owner().GetComponent<engine::Camera>();
    player->DieWhenLivesRemaining();
    EXPECT_NEAR(feedback->FlashAlpha(), 0.45f, 1e-4f);
    const float amplitude = 0.3f;  // a hit that leaves lives
    EXPECT_GT(glm::length(feedback->ShakeOffset()), 0.7f * amplitude) << "no jolt in the frame of the hit";

    // Frames at 120 Hz through the shake: the size of the offset in the first, middle and
    // last third of its time, and the offset just before it ends.
    const double frame = 1.0 / 120.0;
    const int frames = static_cast<int>(0.35 / frame);
    float thirds[3] = {0.0f, 0.0f, 0.0f};
    float last = 0.0f;
    for (int i = 0; i < frames; ++i) {
        Step(frame);
        EXPECT_EQ(view.DrawOffset(), feedback->ShakeOffset());
        ASSERT_EQ(camera->Position(), before) << "the shake moved the camera itself";
        const float size = glm::length(feedback->ShakeOffset());
        float& third = thirds[std::min(2, 3 * i / frames)];
        third = std::max(third, size);
        if (feedback->ShakeOffset() != engine::Vector2(0.0f)) last = size;
    }
    EXPECT_GT(thirds[0], 2.0f * thirds[1]);
    EXPECT_GT(thirds[1], 2.0f * thirds[2]);
    EXPECT_LT(last, 0.01f * amplitude) << "the shake jumps back at its end";
    EXPECT_GT(feedback->FlashAlpha(), 0.0f);
    StepFrames(20, 0.02);
    EXPECT_EQ(feedback->ShakeOffset(), engine::Vector2(0.0f));
    EXPECT_EQ(view.DrawOffset(), engine::Vector2(0.0f));
    EXPECT_EQ(feedback->FlashAlpha(), 0.0f);
}

// The noise stays within its bounds and has no step anywhere, at its whole points
// included (a jump there would show as a jerk of the view); two hits shake differently.
TEST_F(HitFeedbackTest, TheShakeNoiseIsBoundedAndSmooth) {
    const float epsilon = 1e-3f;
    for (unsigned seed : {1u, 2u, 77u})
        for (float t = 0.0f; t < 12.0f; t += 0.0371f)
            for (float at : {t, std::floor(t)}) {
                const engine::Vector2 here = HitFeedback::ShakeNoise(at, seed);
                const engine::Vector2 next = HitFeedback::ShakeNoise(at + epsilon, seed);
                EXPECT_LE(std::max(std::abs(here.x), std::abs(here.y)), 1.0f);
                // The smooth step's slope is at most 1.5 times a difference of at most 2.
                EXPECT_LE(glm::length(next - here), 3.0f * std::sqrt(2.0f) * epsilon + 1e-5f) << at;
            }
    EXPECT_NE(HitFeedback::ShakeNoise(0.5f, 1), HitFeedback::ShakeNoise(0.5f, 2));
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
