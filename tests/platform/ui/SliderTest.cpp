// A slider: its value stays in 0..1 and shows in its fill and handle; a press on its track
// sets the value under the pointer and a drag carries it on, even off the track, until
// the press ends; a press elsewhere, or on a pop-up over it, leaves it alone.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiInput.h"
#include "tests/support/UiScene.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using testing_support::MakeCanvas;
using testing_support::MakeWidget;

class SliderTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        canvas = &MakeCanvas();
        // 800 canvas units wide in the middle of the 1080 x 1920 screen: x 140 to 940.
        track = &MakeWidget("Track", *canvas, {0.5f, 0.5f}, {800, 60});
        track->AddComponent<engine::Image>();
        fill = &MakeWidget("Fill", *track, {0.0f, 0.0f}, {0, 0});
        handle = &MakeWidget("Handle", *track, {0.5f, 0.5f}, {80, 80});
        slider = &track->AddComponent<engine::Slider>();
        slider->SetParts(&Rect(fill), &Rect(handle));
        slider->SetValue(0.25f);
        changes = slider->ValueChanged.Subscribe([this](float value) { seen.push_back(value); });
        Step();
    }
    engine::RectTransform& Rect(SceneObject* object) { return *engine::RectTransform::Of(object->GetTransform()); }

    SceneObject* canvas = nullptr;
    SceneObject* track = nullptr;
    SceneObject* fill = nullptr;
    SceneObject* handle = nullptr;
    engine::Slider* slider = nullptr;
    std::vector<float> seen;
    engine::Subscription changes;
};

TEST_F(SliderTest, TheValueIsClampedAndOnlyAChangeIsAnnounced) {
    struct Case { float set, value; };
    for (Case c : {Case{0.6f, 0.6f}, Case{0.6f, 0.6f}, Case{-1.0f, 0.0f}, Case{4.0f, 1.0f}}) slider->SetValue(c.set);
    EXPECT_EQ(seen, (std::vector<float>{0.6f, 0.0f, 1.0f}));
    slider->Step(-0.1f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
}

// A key step lands on the grid of tenths, so that keys bring any value back to the
// middle exactly; the ends hold.
TEST_F(SliderTest, AKeyStepMovesToTheNextTenthThatWay) {
    struct Case { float from; int direction; float to; };
    for (Case c : {Case{0.25f, 1, 0.3f}, Case{0.25f, -1, 0.2f}, Case{0.3f, 1, 0.4f}, Case{0.3f, -1, 0.2f},
                   Case{0.95f, 1, 1.0f}, Case{1.0f, 1, 1.0f}, Case{0.0f, -1, 0.0f}, Case{0.6f, -1, 0.5f}}) {
        slider->SetValue(c.from);
        slider->StepKey(c.direction);
        EXPECT_FLOAT_EQ(slider->Value(), c.to) << c.from << " " << c.direction;
    }
    slider->SetValue(0.5f);
    for (int i = 0; i < 3; ++i) slider->StepKey(1);
    for (int i = 0; i < 3; ++i) slider->StepKey(-1);
    EXPECT_EQ(slider->Value(), 0.5f) << "three steps up and back miss the middle";
}

TEST_F(SliderTest, APressOnTheTrackSetsTheValueAndADragCarriesItUntilRelease) {
    const Vector2 centre = testing_support::ScreenCentreOf(*track);
    const float width = Rect(track).WorldRect().width;
    Script().MouseMove({centre.x + width * 0.25f, centre.y}).MouseDown();
    Step();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    EXPECT_TRUE(slider->Dragging());
    EXPECT_NEAR(Rect(handle).AnchorMin().x, 0.75f, 1e-3f);
    EXPECT_NEAR(Rect(fill).AnchorMax().x, 0.75f, 1e-3f);

    Script().MouseMove({centre.x - width * 2.0f, centre.y + 300.0f});  // far off the track, still held
    Step();
    EXPECT_EQ(slider->Value(), 0.0f);
    Script().MouseUp();
    Step();
    EXPECT_FALSE(slider->Dragging());
    Script().MouseMove({centre.x + width * 0.5f, centre.y});
    Step();
    EXPECT_EQ(slider->Value(), 0.0f);
}

TEST_F(SliderTest, APressBesideTheTrackOrOnAPopUpOverItDoesNothing) {
    const Vector2 centre = testing_support::ScreenCentreOf(*track);
    Script().MouseMove({centre.x, centre.y + 200.0f}).MouseDown().ThenNextFrame().MouseUp();
    StepFrames(2);
    SceneObject& popUp = MakeWidget("PopUp", *canvas, {0.5f, 0.5f}, {1080, 1920});
    popUp.AddComponent<engine::Image>();
    Step();
    Script().MouseMove({centre.x + 100.0f, centre.y}).MouseDown().ThenNextFrame().MouseUp();
    StepFrames(2);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
