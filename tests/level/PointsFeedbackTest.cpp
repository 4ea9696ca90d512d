// The floating points label, and the lifetimes of effect objects.

#include <gmock/gmock.h>

#include "level/AutoDestroy.h"
#include "level/EffectAudioSource.h"
#include "level/PointsFeedback.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiScene.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

class PointsFeedbackTest : public testing_support::HeadlessTest {
protected:
    // A feedback whose label is its own object, at screen point (500, 800), on a 1024-wide screen.
    PointsFeedback& Feedback(engine::Vector2 direction, float lifeTime = 3.0f) {
        Backend().SetScreenSize({1024, 1820});
        Step(0.0);
        auto& canvas = testing_support::MakeCanvas();
        auto& object = testing_support::MakeWidget("Feedback", canvas, {0, 0}, {200, 100});
        object.SetActive(false);
        text = &object.AddComponent<engine::Text>();
        auto& feedback = object.AddComponent<PointsFeedback>();
        struct Reader : engine::FieldReader {
            using FieldReader::FieldReader;
            engine::Object* target = nullptr;
            engine::Object* FindById(std::int64_t) override { return target; }
        } reader("test");
        reader.target = text;
        engine::FieldsOf<PointsFeedback>().Read(
            engine::ParseJson("{\"_text\": {\"ref\": 1}, \"_lifeTime\": " + std::to_string(lifeTime) + "}", "test"), feedback, reader);
        feedback.Direction = direction;
        object.SetActive(true);
        object.GetTransform().SetPosition({500, 800, 0});
        return feedback;
    }
    Vector3 LabelAt() const { return text->GetTransform().Position(); }
    engine::Text* text = nullptr;
};

TEST_F(PointsFeedbackTest, TheLabelShowsItsValueWithASign) {
    PointsFeedback& feedback = Feedback({0, 0});
    const std::pair<int, const char*> cases[] = {{1, "+1"}, {12, "+12"}, {0, "-0"}, {-3, "-3"}};
    for (auto [value, shown] : cases) {
        feedback.SetValue(value);
        EXPECT_EQ(text->GetText(), shown);
        EXPECT_EQ(feedback.Value(), value);
    }
}

TEST_F(PointsFeedbackTest, ItGrowsInWhileDriftingThenDriftsOnAndFades) {
    PointsFeedback& feedback = Feedback({1, 0.5f});
    (void)feedback;
    Step(0.1);  // its first step, at once: a third of the show
    EXPECT_NEAR(text->GetTransform().LocalScale().x, 0.1f + 0.9f / 3.0f, 1e-4f);
    EXPECT_NEAR(LabelAt().x, 500 + 150.0f / 3.0f, 1e-3f);
    StepFrames(2, 0.1);  // the show has ended: full size, 150 px along the direction
    EXPECT_NEAR(text->GetTransform().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(LabelAt().x, 650.0f, 1e-3f);
    EXPECT_NEAR(LabelAt().y, 875.0f, 1e-3f);
    EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f);

    StepFrames(3, 0.1);  // 0.3 of the hide: still opaque
    EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f);
    StepFrames(7, 0.1);  // the hide's end: transparent, 120 px further
    EXPECT_NEAR(text->GetColor().a, 0.0f, 1e-5f);
    EXPECT_NEAR(LabelAt().x, 770.0f, 1e-3f);
    EXPECT_NEAR(text->GetTransform().LocalScale().x, 1.0f, 1e-5f);  // no scaling while hiding
}

TEST_F(PointsFeedbackTest, ALongFrameEndsTheShowAtOnceAndTheObjectGoesAfterItsLifeTime) {
    PointsFeedback& feedback = Feedback({0, 0}, 0.5f);
    engine::Ref<SceneObject> object = feedback.Owner();
    Step(0.4);  // the whole show in the first step
    EXPECT_NEAR(text->GetTransform().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(LabelAt(), Vector3(500, 800, 0));  // no direction: it stays in place
    Step(0.4);  // the hide began in the next frame
    EXPECT_LT(text->GetColor().a, 1.0f);
    StepFrames(2, 0.4);  // the hide reaches its end
    Step(0.4);           // the routine ends: the destroy is scheduled for 0.5 s later
    Step(0.4);
    EXPECT_TRUE(object);
    Step(0.4);
    EXPECT_FALSE(object);
}

TEST_F(PointsFeedbackTest, EffectObjectsGoWhenTheirTimeIsUp) {
    auto& sound = SceneObject::Create("Sound");
    sound.AddComponent<EffectAudioSource>().LifeTime = 0.5f;
    engine::Ref<SceneObject> soundRef = sound;
    auto& forever = SceneObject::Create("Forever");
    forever.AddComponent<EffectAudioSource>();
    engine::Ref<SceneObject> foreverRef = forever;
    auto& timed = SceneObject::Create("Timed");
    timed.SetActive(false);
    auto& autoDestroy = timed.AddComponent<AutoDestroy>();
    engine::FieldReader reader("test");
    engine::FieldsOf<AutoDestroy>().Read(engine::ParseJson(R"({"_lifeTime": 0.3})", "test"), autoDestroy, reader);
    timed.SetActive(true);
    engine::Ref<SceneObject> timedRef = timed;

    StepFrames(4, 0.1);
    EXPECT_TRUE(soundRef);
    EXPECT_FALSE(timedRef);
    Step(0.1);  // 0.5 s of frame time reached in this frame
    EXPECT_FALSE(soundRef);
    StepFrames(100, 0.1);
    EXPECT_TRUE(foreverRef);
}

}  // namespace
