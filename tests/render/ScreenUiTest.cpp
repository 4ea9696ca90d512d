// The UI and the debug overlay on real pixels: drawn over the scene where the UI draw
// list and the overlay say, with y up.

#include <gtest/gtest.h>

#include "platform/render/RenderModule.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "tests/render/GpuFixture.h"
#include "tests/support/UiScene.h"

namespace {

using engine::Color;
using engine::Rect;
using testing_support::Rgba;
using testing_support::ToRgba;

// Adds a count of matching pixels to the shared fixture. Glyph edges are blended, so text is
// tested by how many pixels of an area come near its colour and not by single points.
class ScreenUiTest : public testing_support::GpuTest {
protected:
    // How many pixels of a rectangle of the frame are this colour (give or take).
    static int CountNear(const engine::Texture& frame, const Rect& rect, Rgba color, int tolerance) {
        // The bounds are cut to whole pixels and the far edges are left out: {10, 10, 150, 30}
        // covers x 10 to 159 and y 10 to 39. An empty rectangle counts 0.
        int count = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                count += testing_support::Near(Pixel(frame, x, y), color, tolerance) ? 1 : 0;
        return count;
    }
};

TEST_F(ScreenUiTest, TextsAndImagesAppearWhereTheUiDrawListSaysOverTheScene) {
    MakeCamera({0, 0, -10}, {0, 0, 0.5f, 1});
    auto& canvas = testing_support::MakeCanvas();
    auto& badge = testing_support::MakeWidget("Badge", canvas, {0, 0}, {200, 200}, {150, 150});
    badge.AddComponent<engine::Image>().SetColor({1, 0.5f, 0, 1});
    auto& label = testing_support::MakeWidget("Score", canvas, {0.5f, 1}, {900, 200}, {0, -150});
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("SCORE 42");
    text.SetFontSize(140);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetColor(Color::White());
    auto frame = Frame();

    // Read after Frame(), so the list describes the frame that was captured. The checks take their
    // coordinates from it, which ties the pixels to what the list claims.
    const engine::UiDrawList& drawn = engine::UiModule::Current()->DrawList();
    const engine::UiDrawItem* image = drawn.FindDrawnBy("Badge", engine::UiDrawKind::Image);
    ASSERT_NE(image, nullptr);
    engine::Vector2 centre = image->screenRect.Center();
    EXPECT_LT(centre.y, Height / 2.0f);  // it sits low on the screen, as anchored
    EXPECT_EQ(Pixel(*frame, static_cast<int>(centre.x), static_cast<int>(centre.y)), ToRgba({1, 0.5f, 0, 1}));
    // The pixels around it are the camera's.
    EXPECT_EQ(Pixel(*frame, static_cast<int>(image->screenRect.Max().x) + 3, static_cast<int>(centre.y)), ToRgba({0, 0, 0.5f, 1}));

    const engine::UiDrawItem* score = drawn.FindText("SCORE 42");
    ASSERT_NE(score, nullptr);
    EXPECT_GT(score->screenRect.y, Height / 2.0f);  // near the top
    int inside = CountNear(*frame, score->screenRect, {255, 255, 255, 255}, 8);
    EXPECT_GT(inside, 100) << "the glyphs' pixels";
    // The two limits work together: over 100 white pixels rule out missing text, and under half
    // the rectangle rules out a solid block.
    EXPECT_LT(inside, static_cast<int>(score->screenRect.width * score->screenRect.height) / 2) << "glyphs, not a box";
    // Everything from the bottom of the screen to 2 pixels under the text. White here would mean
    // text drawn upside down on the screen or outside its rectangle; the badge lies in this area
    // too, but its orange is far from white.
    Rect below{0, 0, static_cast<float>(Width), score->screenRect.y - 2};
    EXPECT_EQ(CountNear(*frame, below, {255, 255, 255, 255}, 8), 0);
}

TEST_F(ScreenUiTest, AScreenOfMoreThan65536VerticesDrawsItsLastWidgetsInPlace) {
    MakeCamera({0, 0, -10});
    auto& canvas = testing_support::MakeCanvas();
    // 17,000 small images make 68,000 vertices: past what 16-bit indices reach from one base.
    for (int i = 0; i < 17000; ++i)
        testing_support::MakeWidget("Dot", canvas, {0, 0}, {4, 4}, {10, 10}).AddComponent<engine::Image>().SetColor({0, 1, 0, 1});
    // Created after the dots, so its vertices start at 68,000. An index cut to 16 bits would come
    // out as 68,000 - 65,536 = 2,464 and pick up a green dot's corners instead.
    testing_support::MakeWidget("Last", canvas, {0.5f, 0.5f}, {100, 100}).AddComponent<engine::Image>().SetColor({1, 0, 0, 1});
    auto frame = Frame();
    // Guards the test itself: if the list ever held fewer vertices, the checks below would pass
    // without crossing the limit.
    ASSERT_GT(engine::UiModule::Current()->DrawList().VertexCount(), 65536);
    EXPECT_EQ(Pixel(*frame, Width / 2, Height / 2), (Rgba{255, 0, 0, 255}));
    // The dots sit in the bottom left corner and the red square is about 22 pixels wide (100 x 240
    // / 1080), so 40 pixels above the middle is bare background.
    EXPECT_EQ(Pixel(*frame, Width / 2, Height / 2 + 40), (Rgba{0, 0, 0, 255}));
}

TEST_F(ScreenUiTest, AWidgetOfNoOpacityIsNotDrawnAndOneOfAnyOpacityIs) {
    MakeCamera({0, 0, -10}, {0, 0, 0.5f, 1});
    auto& canvas = testing_support::MakeCanvas();
    // Twice the reference screen: it covers the whole screen.
    auto& veil = testing_support::MakeWidget("Veil", canvas, {0.5f, 0.5f}, {2160, 3840}).AddComponent<engine::Image>();
    veil.SetColor({1, 1, 1, 0});
    auto hidden = Frame();
    // Has to be read before the next Frame(), since the figures are those of the last frame drawn.
    const int drawnHidden = engine::RenderModule::Current()->LastFrameStats().drawCalls;
    EXPECT_EQ(Pixel(*hidden, Width / 2, Height / 2), ToRgba({0, 0, 0.5f, 1}));
    EXPECT_EQ(Pixel(*hidden, 2, Height - 3), ToRgba({0, 0, 0.5f, 1}));

    veil.SetColor({1, 1, 1, 2.0f / 255.0f});  // the faintest tint still shows
    auto faint = Frame();
    EXPECT_EQ(engine::RenderModule::Current()->LastFrameStats().drawCalls, drawnHidden + 1);
    // White at 2/255 over (0, 0, 128) adds 2 to red and green, and (255 - 128) x 2 / 255, about 1,
    // to blue.
    EXPECT_TRUE(testing_support::Near(Pixel(*faint, Width / 2, Height / 2), {2, 2, 129, 255}, 1)) << Pixel(*faint, Width / 2, Height / 2);
}

// Puts one white label on the overlay. The test below repeats this rectangle, so the two must be
// changed together.
class OverlayLabel : public engine::Behaviour {
protected:
    void OnDebugGui(engine::DebugGui& gui) override { gui.Label({10, 10, 150, 30}, "OVERLAY", {24, engine::Color::White()}); }
};

TEST_F(ScreenUiTest, TheDebugOverlayDrawsItsWindowsFromTheBottomLeftToo) {
    engine::UiModule::Current()->SetImGuiOverlay(true);
    engine::SceneObject::Create("Tools").AddComponent<OverlayLabel>();
    Frame();  // the overlay's windows settle in the frame after they appear
    auto frame = Frame();
    Rect label{10, 10, 150, 30};
    EXPECT_GT(CountNear(*frame, label, {255, 255, 255, 255}, 40), 20);
    // Where the label would be if the overlay counted y from the top: rows Height - 40 up to
    // Height - 10. No white here, together with white in the label's own rectangle, fixes the
    // direction of y.
    Rect mirrored{10, Height - 40.0f, 150, 30};
    EXPECT_EQ(CountNear(*frame, mirrored, {255, 255, 255, 255}, 40), 0);
}

}  // namespace
