// The screen's unsafe edges: the UI's controls stay out of them while backgrounds still
// fill the screen; what the platform reports follows a resize; a simulation stands in
// for it; nonsense never squeezes the layout away; the command line's form is strict.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "platform/render/SafeArea.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiScene.h"

namespace {

using engine::Rect;
using engine::SafeArea;
using engine::ScreenInsets;
using engine::UiDrawKind;
using engine::Vector2;
using testing_support::MakeCanvas;
using testing_support::MakeWidget;

class SafeAreaTest : public testing_support::HeadlessTest {
protected:
    void TearDown() override {
        SafeArea::SetSimulated(std::nullopt);
        SafeArea::SetPlatformInsets({}, Vector2(0.0f));
        HeadlessTest::TearDown();
    }
    static Rect ScreenRectOf(engine::SceneObject& object) {
        return engine::RectTransform::Of(object.GetTransform())->WorldRect();
    }
    const engine::UiDrawItem* DrawnBy(const char* name) {
        return engine::UiModule::Current()->DrawList().FindDrawnBy(name, UiDrawKind::Image);
    }
};

void ExpectRect(const Rect& r, float x, float y, float width, float height) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, width, 0.01f);
    EXPECT_NEAR(r.height, height, 0.01f);
}

TEST_F(SafeAreaTest, ControlsStayInsideTheInsetsWhileABackgroundFillsTheScreen) {
    Backend().SetScreenSize({540, 960});
    SafeArea::SetSimulated(ScreenInsets{60.0f, 20.0f, 40.0f, 10.0f});
    auto& canvas = MakeCanvas();
    // A corner button: its top-right corner sits at the safe area's, not the screen's.
    MakeWidget("Close", canvas, {1.0f, 1.0f}, {100, 100}, {-50, -50}).AddComponent<engine::Image>();
    // A stretched dimming image: a background.
    auto& dim = MakeWidget("Dim", canvas, {0.5f, 0.5f}, {0, 0});
    engine::RectTransform::Of(dim.GetTransform())->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    dim.AddComponent<engine::Image>();
    // A veil as wide as the canvas along its top, and a band across its middle: backdrops too.
    auto& veil = MakeWidget("Veil", canvas, {0.5f, 1.0f}, {0, 0});
    engine::RectTransform::Of(veil.GetTransform())->SetLayout({0, 1}, {1, 1}, {0, 200}, {0, 0});
    engine::RectTransform::Of(veil.GetTransform())->SetPivot({0.5f, 1.0f});
    veil.AddComponent<engine::Image>();
    auto& band = MakeWidget("Band", canvas, {0.5f, 0.5f}, {0, 0});
    engine::RectTransform::Of(band.GetTransform())->SetLayout({0, 0.5f}, {1, 0.5f}, {0, 200}, {0, 0});
    band.AddComponent<engine::Image>();
    Step();

    // The safe area is 510 x 860 pixels from (10, 40): the canvas scales by 510 / 1080.
    const float scale = 510.0f / 1080.0f;
    ExpectRect(ScreenRectOf(*engine::SceneObject::Find("Close")), 520.0f - 100.0f * scale, 900.0f - 100.0f * scale,
               100.0f * scale, 100.0f * scale);
    ExpectRect(ScreenRectOf(dim), 10.0f, 40.0f, 510.0f, 860.0f);
    const engine::UiDrawItem* drawn = DrawnBy("Dim");
    ASSERT_NE(drawn, nullptr);
    ExpectRect(drawn->screenRect, 0.0f, 0.0f, 540.0f, 960.0f);
    // The veil reaches up under the notch and out to the sides; the band only to the sides.
    ASSERT_NE(DrawnBy("Veil"), nullptr);
    ExpectRect(DrawnBy("Veil")->screenRect, 0.0f, 900.0f - 200.0f * scale, 540.0f, 60.0f + 200.0f * scale);
    ASSERT_NE(DrawnBy("Band"), nullptr);
    ExpectRect(DrawnBy("Band")->screenRect, 0.0f, 470.0f - 100.0f * scale, 540.0f, 200.0f * scale);
    // A control is drawn where it lies.
    ASSERT_NE(DrawnBy("Close"), nullptr);
    ExpectRect(DrawnBy("Close")->screenRect, 520.0f - 100.0f * scale, 900.0f - 100.0f * scale, 100.0f * scale, 100.0f * scale);

    // Without insets the same canvas covers the screen again.
    SafeArea::SetSimulated(std::nullopt);
    Step();
    ExpectRect(ScreenRectOf(dim), 0.0f, 0.0f, 540.0f, 960.0f);
}

TEST_F(SafeAreaTest, ThePlatformsReportFollowsAResizeAndASimulationStandsInForIt) {
    Backend().SetScreenSize({540, 960});
    Step();
    // Reported in CSS pixels of a 360 x 640 page: one and a half screen pixels each.
    SafeArea::SetPlatformInsets({40.0f, 0.0f, 20.0f, 0.0f}, Vector2(360.0f, 640.0f));
    ExpectRect(SafeArea::Area(), 0.0f, 30.0f, 540.0f, 870.0f);
    Backend().SetScreenSize({720, 1280});
    Step();
    ExpectRect(SafeArea::Area(), 0.0f, 40.0f, 720.0f, 1160.0f);
    SafeArea::SetSimulated(ScreenInsets{0.0f, 100.0f, 0.0f, 100.0f});
    ExpectRect(SafeArea::Area(), 100.0f, 0.0f, 520.0f, 1280.0f);
    SafeArea::SetSimulated(std::nullopt);
    // Negative or endless values from a page count as none.
    SafeArea::SetPlatformInsets({-5.0f, std::numeric_limits<float>::infinity(), 0.0f, 0.0f}, Vector2(0.0f));
    EXPECT_TRUE(SafeArea::Insets().None());
}

TEST(SafeAreaOf, InsetsThatWouldLeaveLessThanHalfAnAxisAreLeftOutOnThatAxis) {
    const Vector2 screen(400.0f, 800.0f);
    ExpectRect(SafeArea::AreaOf(screen, {100.0f, 100.0f, 100.0f, 100.0f}), 100.0f, 100.0f, 200.0f, 600.0f);
    ExpectRect(SafeArea::AreaOf(screen, {300.0f, 150.0f, 101.0f, 51.0f}), 0.0f, 0.0f, 400.0f, 800.0f);
    ExpectRect(SafeArea::AreaOf(screen, {10.0f, 150.0f, 10.0f, 51.0f}), 0.0f, 10.0f, 400.0f, 780.0f);
}

TEST(SafeAreaParse, TakesFourNumbersOfPixelsAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<ScreenInsets> parsed;
    };
    const Case cases[] = {
        {"132,0,63,0", ScreenInsets{132.0f, 0.0f, 63.0f, 0.0f}},
        {"0,44.5,0,44.5", ScreenInsets{0.0f, 44.5f, 0.0f, 44.5f}},
        {"", std::nullopt},
        {"132,0,63", std::nullopt},
        {"132,0,63,0,1", std::nullopt},
        {"132,,63,0", std::nullopt},
        {"-1,0,0,0", std::nullopt},
        {"1e3,0,0,0", std::nullopt},
        {" 1,0,0,0", std::nullopt},
        {"1.2.3,0,0,0", std::nullopt},
        {"999999,0,0,0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SafeArea::Parse(c.text), c.parsed);
    }
}

}  // namespace
