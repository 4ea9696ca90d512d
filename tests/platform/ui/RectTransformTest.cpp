// Rectangles on screen: anchors relative to the parent, the canvas scaler mapping the
// 1080 x 1920 reference to the window, and moves made through the Transform.

#include <gtest/gtest.h>

#include "platform/scene/Fields.h"
#include "platform/storage/JsonValue.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiScene.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using testing_support::MakeCanvas;
using testing_support::MakeWidget;

RectTransform& RectOf(engine::SceneObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectTransformTest : public testing_support::HeadlessTest {};

struct ScreenCase {
    const char* name;
    engine::Vector2Int screen;
    float match;
    float scale;
    Rect topRight;   // a 200 x 100 badge 150 in from the right, 100 down from the top
    Rect bottomBar;  // stretched along the bottom, 20 in from each side, 100 high
};

TEST_F(RectTransformTest, AnchorsAndTheScalerPlaceWidgetsOnEveryScreen) {
    const ScreenCase cases[] = {
        {"reference size", {1080, 1920}, 0.0f, 1.0f, {830, 1770, 200, 100}, {20, 0, 1040, 100}},
        {"half size", {540, 960}, 0.0f, 0.5f, {415, 885, 100, 50}, {10, 0, 520, 50}},
        {"taller, matching width", {1080, 2400}, 0.0f, 1.0f, {830, 2250, 200, 100}, {20, 0, 1040, 100}},
        {"wider, matching height", {1200, 1920}, 1.0f, 1.0f, {950, 1770, 200, 100}, {20, 0, 1160, 100}},
        {"wider and half height, matching height", {720, 960}, 1.0f, 0.5f, {595, 885, 100, 50}, {10, 0, 700, 50}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        Backend().SetScreenSize(c.screen);
        auto& canvas = MakeCanvas("Canvas", c.match);
        auto& badge = MakeWidget("Badge", canvas, {1, 1}, {200, 100}, {-150, -100});
        auto& bar = MakeWidget("Bar", canvas, {0, 0}, {0, 0});
        RectOf(bar).SetPivot({0.5f, 0.0f});
        RectOf(bar).SetLayout({0, 0}, {1, 0}, {-40, 100}, {0, 0});
        Step();

        EXPECT_NEAR(canvas.GetComponent<engine::CanvasScaler>()->ScaleFactorFor(Vector2(c.screen)), c.scale, 1e-5f);
        ExpectRect(RectOf(canvas).WorldRect(), {0, 0, static_cast<float>(c.screen.x), static_cast<float>(c.screen.y)});
        ExpectRect(RectOf(badge).WorldRect(), c.topRight);
        ExpectRect(RectOf(bar).WorldRect(), c.bottomBar);
    }
}

TEST_F(RectTransformTest, AWindowResizeMovesAnchoredWidgetsInTheNextFrame) {
    auto& canvas = MakeCanvas();
    auto& badge = MakeWidget("Badge", canvas, {1, 1}, {200, 100}, {-150, -100});
    Step();
    ExpectRect(RectOf(badge).WorldRect(), {830, 1770, 200, 100});

    Backend().SetScreenSize({540, 960});
    Step();
    ExpectRect(RectOf(badge).WorldRect(), {415, 885, 100, 50});
}

TEST_F(RectTransformTest, PlacingAWidgetAtAScreenPointKeepsItThere) {
    // The floating "+1" label is put at a camera's screen projection with SetPosition;
    // the layout must adopt that place, not pull the label back to its old anchored one.
    Backend().SetScreenSize({540, 960});
    auto& canvas = MakeCanvas();
    auto& label = MakeWidget("Label", canvas, {0.5f, 0.5f}, {100, 40});
    Step();

    label.GetTransform().SetPosition({300, 400, 0});
    EXPECT_NEAR(RectOf(label).AnchoredPosition().x, 60.0f, 1e-3f);  // canvas units: (600, 800) - centre (540, 960)
    EXPECT_NEAR(RectOf(label).AnchoredPosition().y, -160.0f, 1e-3f);
    StepFrames(2);
    Vector2 centre = RectOf(label).WorldRect().Center();
    EXPECT_NEAR(centre.x, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 400.0f, 1e-3f);

    // Scaling about the pivot (an animation) leaves the anchored position alone.
    label.GetTransform().SetLocalScale({2, 2, 1});
    Step();
    EXPECT_NEAR(RectOf(label).AnchoredPosition().x, 60.0f, 1e-3f);
    ExpectRect(RectOf(label).WorldRect(), {250, 380, 100, 40});
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceAndResizesStretchedChildren) {
    auto& canvas = MakeCanvas();
    auto& left = MakeWidget("Left", canvas, {0, 0.5f}, {400, 400}, {300, 0});
    auto& right = MakeWidget("Right", canvas, {1, 0.5f}, {200, 600}, {-300, 0});
    auto& fill = MakeWidget("Fill", left, {0, 0}, {0, 0});
    RectOf(fill).SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& dot = MakeWidget("Dot", left, {0.5f, 0.5f}, {10, 10}, {50, 0});
    ExpectRect(RectOf(fill).WorldRect(), {100, 760, 400, 400});

    dot.GetTransform().SetParent(&right.GetTransform());
    ExpectRect(RectOf(dot).WorldRect(), {345, 955, 10, 10});
    fill.GetTransform().SetParent(&right.GetTransform(), false);  // keeps its anchors: fills the new parent
    ExpectRect(RectOf(fill).WorldRect(), {680, 660, 200, 600});
    Step();
    ExpectRect(RectOf(dot).WorldRect(), {345, 955, 10, 10});
    ExpectRect(RectOf(fill).WorldRect(), {680, 660, 200, 600});
}

TEST_F(RectTransformTest, KeptRectanglesFollowChangesAboveAtOnce) {
    // Rectangles are kept between reads; a change of a parent's size or pivot, or of the
    // widget's own fields, shows in the next read without waiting for a frame.
    auto& canvas = MakeCanvas();
    auto& panel = MakeWidget("Panel", canvas, {0.5f, 0.5f}, {400, 300});
    auto& fill = MakeWidget("Fill", panel, {0, 0}, {0, 0});
    RectOf(fill).SetLayout({0, 0}, {1, 1}, {-20, -20}, {0, 0});
    auto& inner = MakeWidget("Inner", fill, {0, 0}, {0, 0});
    RectOf(inner).SetLayout({0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    Step();
    ExpectRect(RectOf(inner).GetRect(), {-95, -140, 190, 280});
    RectOf(panel).SetSizeDelta({600, 100});
    ExpectRect(RectOf(fill).GetRect(), {-290, -40, 580, 80});
    ExpectRect(RectOf(inner).GetRect(), {-145, -40, 290, 80});
    RectOf(fill).SetPivot({0, 0});
    ExpectRect(RectOf(fill).GetRect(), {0, 0, 580, 80});
    engine::FieldReader reader("test scene");
    engine::FieldsOf<RectTransform>().Read(engine::ParseJson(R"({ "sizeDelta": [-80, -20] })", "test scene"), RectOf(fill), reader);
    ExpectRect(RectOf(fill).GetRect(), {0, 0, 520, 80});
    Step();
    ExpectRect(RectOf(inner).GetRect(), {-130, -40, 260, 80});
}

TEST_F(RectTransformTest, FieldsReadFromContentTakeEffectByTheNextFrame) {
    // Scene loading and cloning write the fields directly, past the setters.
    auto& canvas = MakeCanvas();
    auto& badge = engine::SceneObject::CreateWith<RectTransform>("Badge", &canvas.GetTransform());
    engine::FieldReader reader("test scene");
    engine::FieldsOf<RectTransform>().Read(
        engine::ParseJson(R"({ "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                               "sizeDelta": [200, 100], "anchoredPosition": [-20, -30] })", "test scene"),
        RectOf(badge), reader);
    ExpectRect(RectOf(badge).GetRect(), {-200, -100, 200, 100});  // the rectangle follows at once
    Step();
    ExpectRect(RectOf(badge).WorldRect(), {860, 1790, 200, 100});
}

}  // namespace
