// What a screen draws: which texts and images, where, in which colour and alpha, in
// hierarchy order, and which part of an image a fill amount draws.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/input/ScriptedInput.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

#include "tests/support/UiScene.h"

namespace {

using engine::FillMethod;
using engine::Rect;
using engine::UiDrawKind;
using engine::Vector2;
using testing_support::MakeCanvas;
using testing_support::MakeWidget;

// Lays out small canvases in a headless engine, steps it a frame and checks the list of texts and
// images that frame left: order, rectangles, colours, vertices and version. Drawn() reads the last
// frame's list, so a change to a widget needs a Step() before its effect shows there. What a
// widget works out itself, such as a text's line count, can be read without a frame. The later
// tests compare whole lists, by their vertices or their version, to tell kept content from content
// built again.
class UiDrawListTest : public testing_support::HeadlessTest {
protected:
    const engine::UiDrawList& Drawn() { return engine::UiModule::Current()->DrawList(); }
};

// The 540 wide screen is half the 1080 reference, so canvas units halve. The panel spans x 140 to
// 940 and y 660 to 1260; the label in it, 600 x 120 with its centre 60 below the panel's top,
// spans 240 to 840 and 1140 to 1260. On screen that is x 120 to 420 and y 570 to 630.
TEST_F(UiDrawListTest, TextsAreDrawnWhereTheirRectanglesAreWithTheirAlpha) {
    Backend().SetScreenSize({540, 960});
    auto& canvas = MakeCanvas();
    auto& panel = MakeWidget("Panel", canvas, {0.5f, 0.5f}, {800, 600});
    panel.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    auto& score = MakeWidget("Score", panel, {0.5f, 1.0f}, {600, 120}, {0, -60});
    auto& text = score.AddComponent<engine::Text>();
    text.SetText("BEST - 42");
    text.SetFontSize(100);
    text.SetColor({1.0f, 0.8f, 0.0f, 0.6f});
    Step();

    const engine::UiDrawItem* item = Drawn().FindText("BEST - 42");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->object, &score);
    EXPECT_FLOAT_EQ(item->color.a, 0.3f);  // the widget's alpha times its group's
    EXPECT_FLOAT_EQ(item->color.g, 0.8f);
    EXPECT_FLOAT_EQ(item->fontSize, 50.0f);  // canvas units at half scale
    EXPECT_FLOAT_EQ(item->screenRect.x, 120.0f);
    EXPECT_FLOAT_EQ(item->screenRect.y, 570.0f);  // 60 below the panel's top edge at 1260, in canvas units
    EXPECT_FLOAT_EQ(item->screenRect.width, 300.0f);
    EXPECT_EQ(item->texture, &engine::FontAtlas::Get().AtlasTexture());
    // Nine characters but two spaces: seven quads, all on the label's first line, which
    // runs 50 pixels down from its top at 630.
    EXPECT_EQ(item->vertexCount, 7 * 4);
    for (const engine::UiVertex& v : Drawn().VerticesOf(*item)) {
        EXPECT_GE(v.position.x, 120.0f);
        EXPECT_LE(v.position.y, 630.0f);
        EXPECT_GE(v.position.y, 580.0f);
        EXPECT_NEAR(v.color.a, 0.3f, 1.0f / 255.0f);
    }

    text.SetText("BEST - 43");
    Step();
    EXPECT_EQ(Drawn().FindText("BEST - 42"), nullptr);
    EXPECT_NE(Drawn().FindText("BEST - 43"), nullptr);

    // A wholly transparent panel draws nothing of itself or below it, until it shows again.
    auto& panelGroup = *panel.GetComponent<engine::CanvasGroup>();
    // The image gives the panel something of its own to draw, so the empty list below shows that
    // alpha 0 drops the panel as well as its descendants.
    panel.AddComponent<engine::Image>();
    panelGroup.SetAlpha(0.0f);
    Step();
    EXPECT_EQ(Drawn().FindText("BEST - 43"), nullptr);
    EXPECT_TRUE(Drawn().Items().empty());
    panelGroup.SetAlpha(0.01f);
    Step();
    EXPECT_NE(Drawn().FindText("BEST - 43"), nullptr);
}

TEST_F(UiDrawListTest, WhatAFrameDrewStaysReadableAfterItsWidgetsAreGone) {
    auto& canvas = MakeCanvas();
    auto& leaving = MakeWidget("Leaving", canvas, {0.5f, 0.5f}, {400, 100});
    auto& leavingText = leaving.AddComponent<engine::Text>();
    leavingText.SetText("+1");
    auto& staying = MakeWidget("Staying", canvas, {0.5f, 0.5f}, {400, 100}, {0, 200});
    staying.AddComponent<engine::Text>().SetText("SCORE");
    Step();
    // Gone at the end of the frame that drew it: the list of that frame still reads safely.
    engine::Destroy(leaving);
    Step();
    const engine::UiDrawItem* item = Drawn().FindText("+1");
    ASSERT_NE(item, nullptr);
    // The item outlives its widget, but its object handle turns false once the widget is
    // destroyed, so a reader has to test it before following it.
    EXPECT_FALSE(item->object);
    ASSERT_NE(Drawn().FindDrawnBy("Staying", UiDrawKind::Text), nullptr);
    // The lookup by widget name passes over an item whose object is gone, although that item is
    // still in the list and FindText still finds it by its text.
    EXPECT_EQ(Drawn().FindDrawnBy("Leaving", UiDrawKind::Text), nullptr);
}

TEST_F(UiDrawListTest, ACanvasReadFromAFileUsesItsScalerBeforeTheFirstFrame) {
    Backend().SetScreenSize({540, 960});
    Step();  // the backend's size reaches the screen
    testing_support::TempFolder folder;
    auto file = folder.Write("Menu.json", R"({"objects": [{"name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}],
        "children": [{"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5],
            "anchorMax": [0.5, 0.5], "sizeDelta": [200, 100]}]}]}]})");
    // No Step() follows, so the rectangle below depends on the canvas scale being set while the
    // file is built. The badge's 200 units become 100 pixels, and centred on x 270 it starts at
    // 220.
    engine::BuildSceneFile(file, engine::Scenes::Active(), folder.Path());  // hooks have run when it returns
    auto* badge = dynamic_cast<engine::RectTransform*>(&engine::SceneObject::Find("Badge")->GetTransform());
    ASSERT_NE(badge, nullptr);
    Rect rect = badge->WorldRect();
    EXPECT_FLOAT_EQ(rect.width, 100.0f);  // half the reference width on a half-size screen
    EXPECT_FLOAT_EQ(rect.x, 220.0f);
}

TEST_F(UiDrawListTest, TextWrapsBetweenWordsAndAlignsItsBlock) {
    auto& canvas = MakeCanvas();
    auto& box = MakeWidget("Box", canvas, {0.5f, 0.5f}, {400, 400});
    auto& text = box.AddComponent<engine::Text>();
    text.SetFontSize(50);
    text.SetText("one two three four five six");
    // No frame runs before these checks: the text breaks its lines when asked. Two lines at font
    // size 50 give the height of 100.
    EXPECT_EQ(text.LineCount(), 2);
    EXPECT_LE(text.TextSize().x, 400.0f);
    EXPECT_FLOAT_EQ(text.TextSize().y, 100.0f);
    text.SetWrap(false);
    EXPECT_EQ(text.LineCount(), 1);
    EXPECT_GT(text.TextSize().x, 400.0f);
    // The trailing newline opens a third, empty line, which counts.
    text.SetText("first\nsecond\n");
    EXPECT_EQ(text.LineCount(), 3);

    struct Case {
        engine::TextAnchor alignment;
        float left, top;  // of the glyphs, screen pixels, give or take the side bearings
    };
    text.SetText("Hi");
    float width = text.TextSize().x;
    // The box covers x 340 to 740 and y 760 to 1160, and the line is 50 high. Centred, its top is
    // 960 + 25 = 985; at the bottom it is 760 + 50 = 810.
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, 340.0f, 1160.0f},
        {engine::TextAnchor::MiddleCenter, 540.0f - width / 2, 985.0f},
        {engine::TextAnchor::LowerRight, 740.0f - width, 810.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        text.SetAlignment(c.alignment);
        Step();
        const engine::UiDrawItem* item = Drawn().FindText("Hi");
        ASSERT_NE(item, nullptr);
        // Both start beyond any screen position, so the first vertex replaces them. Y grows
        // upwards, so the top is the largest y.
        float left = 1e9f, top = -1e9f;
        for (const engine::UiVertex& v : Drawn().VerticesOf(*item)) {
            left = std::min(left, v.position.x);
            top = std::max(top, v.position.y);
        }
        EXPECT_NEAR(left, c.left, 6.0f);
        EXPECT_NEAR(top, c.top, 12.0f);  // the cap height sits a little below the line's top
    }
}

TEST_F(UiDrawListTest, DrawOrderFollowsTheHierarchyAndSortingOrder) {
    // The front canvas is made first but has the higher sorting order, 2 against 0; order of
    // creation alone would put Popup at the start of the list.
    auto& front = MakeCanvas("Front", 0.0f, 2);
    auto& back = MakeCanvas("Back", 0.0f, 0);
    MakeWidget("Popup", front, {0.5f, 0.5f}, {100, 100}).AddComponent<engine::Image>();
    auto& panel = MakeWidget("Panel", back, {0.5f, 0.5f}, {800, 800});
    panel.AddComponent<engine::Image>();
    MakeWidget("First", panel, {0.5f, 0.5f}, {100, 100}).AddComponent<engine::Image>();
    auto& second = MakeWidget("Second", panel, {0.5f, 0.5f}, {100, 100});
    second.AddComponent<engine::Image>();
    MakeWidget("Hidden", panel, {0.5f, 0.5f}, {100, 100}).AddComponent<engine::Image>().SetEnabled(false);
    MakeWidget("Label", second, {0.5f, 0.5f}, {100, 100}).AddComponent<engine::Text>().SetText("x");
    Step();

    std::vector<std::string> order;
    for (const engine::UiDrawItem& item : Drawn().Items()) order.push_back(item.object->Name());
    // Parents come before their children and siblings keep the order they were made in, so later
    // items cover earlier ones. The disabled image adds no item.
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "First", "Second", "Label", "Popup"}));
}

TEST_F(UiDrawListTest, WidgetsAddedToOrRemovedFromAShownObjectDrawFromTheNextFrame) {
    auto& canvas = MakeCanvas();
    auto& badge = MakeWidget("Badge", canvas, {0.5f, 0.5f}, {100, 100});
    auto& fade = badge.AddComponent<engine::CanvasGroup>();
    Step();
    EXPECT_TRUE(Drawn().Items().empty());

    badge.AddComponent<engine::Image>();
    badge.AddComponent<engine::Text>().SetText("NEW");
    Step();
    ASSERT_EQ(Drawn().Items().size(), 2u);
    EXPECT_EQ(Drawn().Items()[0].kind, UiDrawKind::Image);  // in the order of the components
    EXPECT_NE(Drawn().FindText("NEW"), nullptr);

    // DestroyImmediate does not wait for the end of the frame, so the old group is gone before the
    // new one is added. The reference must not be used after this.
    engine::DestroyImmediate(fade);
    engine::DestroyImmediate(*badge.GetComponent<engine::Image>());
    badge.AddComponent<engine::CanvasGroup>().SetAlpha(0.25f);
    Step();
    ASSERT_EQ(Drawn().Items().size(), 1u);
    // The alpha has to come from the new group, not from the one removed between the same two
    // frames.
    EXPECT_FLOAT_EQ(Drawn().FindText("NEW")->color.a, 0.25f);
}

// ---- Fills

struct FillCase {
    const char* name;
    FillMethod method;
    // Its meaning depends on the method: for Horizontal 0 is left and 1 right, for Vertical 1 is
    // the top, for Radial360 0 is the bottom and 2 the top, and for Radial90 0 is the bottom-left
    // corner.
    int origin;
    float amount;
    bool clockwise;
    // The order counts, since points are compared one by one. Radial outlines begin at the point
    // the sweep turns about, and an empty list means nothing is drawn.
    std::vector<Vector2> outline;  // of a 100 x 100 rectangle from (0, 0)
};

TEST_F(UiDrawListTest, FillOutlinesCoverTheRightPart) {
    // An eighth of a full turn is 45 degrees, which clockwise from (50, 0) ends exactly on the
    // corner (0, 0), so the outline is a triangle and the corner is not given twice. Half of a
    // half turn is 90 degrees about (50, 0): from (0, 0) past (0, 100) to (50, 100).
    const FillCase cases[] = {
        {"nothing", FillMethod::Horizontal, 0, 0.0f, true, {}},
        {"left quarter", FillMethod::Horizontal, 0, 0.25f, true, {{0, 0}, {0, 100}, {25, 100}, {25, 0}}},
        {"right quarter", FillMethod::Horizontal, 1, 0.25f, true, {{75, 0}, {75, 100}, {100, 100}, {100, 0}}},
        {"top third", FillMethod::Vertical, 1, 0.3f, true, {{0, 70}, {0, 100}, {100, 100}, {100, 70}}},
        {"radial quarter from the top", FillMethod::Radial360, 2, 0.25f, true, {{50, 50}, {50, 100}, {100, 100}, {100, 50}}},
        {"radial quarter from the top, counter-clockwise", FillMethod::Radial360, 2, 0.25f, false,
         {{50, 50}, {50, 100}, {0, 100}, {0, 50}}},
        {"radial eighth from the bottom", FillMethod::Radial360, 0, 0.125f, true, {{50, 50}, {50, 0}, {0, 0}}},
        {"radial whole", FillMethod::Radial360, 0, 1.0f, true, {{50, 50}, {50, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 0}, {50, 0}}},
        {"half of a half turn from the bottom", FillMethod::Radial180, 0, 0.5f, true, {{50, 0}, {0, 0}, {0, 100}, {50, 100}}},
        {"half of a quarter turn about the bottom-left", FillMethod::Radial90, 0, 0.5f, true, {{0, 0}, {0, 100}, {100, 100}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole radial turn is the longest outline here, with 7 points: the centre, the start,
        // four corners and the start again. Only the first count points belong to the outline.
        std::array<Vector2, 8> points;
        int count = engine::Image::FillOutline({0, 0, 100, 100}, c.method, c.origin, c.amount, c.clockwise, points);
        // A wrong count ends the test here, because the loop below uses count to index the
        // expected outline.
        ASSERT_EQ(count, static_cast<int>(c.outline.size()));
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(points[static_cast<std::size_t>(i)].x, c.outline[static_cast<std::size_t>(i)].x, 1e-3f) << "point " << i;
            EXPECT_NEAR(points[static_cast<std::size_t>(i)].y, c.outline[static_cast<std::size_t>(i)].y, 1e-3f) << "point " << i;
        }
    }
}

TEST_F(UiDrawListTest, AFilledImageCutsItsSpriteInsteadOfSqueezingIt) {
    // A sprite of the right half of a 64 x 32 texture, drawn filled to 40 % from the left.
    auto texture = std::make_unique<engine::Texture>(64, 32);
    // The sprite's u runs from 32 / 64 = 0.5 to 1. The test owns the texture and the sprite, and a
    // Ref only points at them, so both have to live through the frames below.
    engine::Sprite sprite(engine::Ref<engine::Texture>(texture.get()), engine::PixelRect{32, 0, 32, 32}, {0.5f, 0.5f});
    auto& canvas = MakeCanvas();
    auto& bar = MakeWidget("Bar", canvas, {0.5f, 0.5f}, {500, 100});
    auto& image = bar.AddComponent<engine::Image>();
    image.SetSprite(engine::Ref<engine::Sprite>(&sprite));
    image.SetType(engine::ImageType::Filled);
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillAmount(0.4f);
    Step();

    const engine::UiDrawItem* item = Drawn().FindDrawnBy("Bar", UiDrawKind::Image);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->texture, texture.get());
    std::vector<engine::UiVertex> vertices = Drawn().VerticesOf(*item);
    ASSERT_EQ(vertices.size(), 4u);
    float right = 0.0f, uRight = 0.0f;
    for (const auto& v : vertices) {
        EXPECT_GE(v.position.x, 290.0f);
        right = std::max(right, v.position.x);
        uRight = std::max(uRight, v.uv.x);
        EXPECT_GE(v.uv.x, 0.5f);
    }
    // The bar spans x 290 to 790, so 40 % of its 500 ends at 490. The texture is cut in the same
    // proportion, at u 0.7; a squeezed sprite would reach u 1 there.
    EXPECT_FLOAT_EQ(right, 290.0f + 200.0f);
    EXPECT_FLOAT_EQ(uRight, 0.5f + 0.5f * 0.4f);

    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-1.0f);
    Step();
    EXPECT_EQ(image.FillAmount(), 0.0f);
    // An amount of 0 leaves the item in the list without vertices, unlike a group alpha of 0,
    // which leaves no item at all.
    EXPECT_EQ(Drawn().FindDrawnBy("Bar", UiDrawKind::Image)->vertexCount, 0);
}

TEST_F(UiDrawListTest, ASlicedImageKeepsItsCornersAndStretchesOnlyItsMiddle) {
    // A 100 x 100 sprite with 20-pixel edges, drawn at the canvas's scale of 1 (1080 wide).
    Backend().SetScreenSize({1080, 1920});
    auto texture = std::make_unique<engine::Texture>(100, 100);
    engine::Sprite sprite(engine::Ref<engine::Texture>(texture.get()), engine::PixelRect{0, 0, 100, 100}, {0.5f, 0.5f});
    auto& canvas = MakeCanvas();
    struct Case {
        Vector2 size;
        float edge;  // the corner's width on screen
    };
    // At 600 x 300 the edges keep their 20 pixels. At 30 x 30 two edges would need 40, so they
    // shrink by 30 / 40 to 15 each and meet in the middle.
    for (Case c : {Case{{600, 300}, 20.0f}, Case{{30, 30}, 15.0f}}) {
        auto& panel = MakeWidget("Panel", canvas, {0.5f, 0.5f}, c.size);
        auto& image = panel.AddComponent<engine::Image>();
        image.SetSprite(engine::Ref<engine::Sprite>(&sprite));
        image.SetType(engine::ImageType::Sliced);
        image.SetBorder({20, 20, 20, 20});
        Step();
        const engine::UiDrawItem* item = Drawn().FindDrawnBy("Panel", UiDrawKind::Image);
        ASSERT_NE(item, nullptr);
        std::vector<engine::UiVertex> vertices = Drawn().VerticesOf(*item);
        ASSERT_EQ(vertices.size(), 16u) << "a 4 x 4 grid of corners";
        // The second column: the corners' edge, at the same place in the texture whatever the size.
        const float left = 540.0f - c.size.x / 2.0f;
        // Vertices run row by row, four to a row, so 1 is the inner side of the left edge and 3
        // the panel's right side. The u of 20 / 100 = 0.2 holds even where the edge shrank to 15
        // pixels.
        EXPECT_FLOAT_EQ(vertices[1].position.x - left, c.edge) << c.size.x;
        EXPECT_FLOAT_EQ(vertices[1].uv.x, 0.2f);
        EXPECT_FLOAT_EQ(vertices[3].position.x - left, c.size.x);
        EXPECT_FLOAT_EQ(vertices[3].uv.x, 1.0f);
        // The next case uses the same name, so a panel left alive could be the one its lookup
        // finds.
        engine::DestroyImmediate(panel);
    }
}

TEST_F(UiDrawListTest, BoldTextIsSetInTheBoldFaceAndTakesMoreRoom) {
    const engine::FontAtlas& font = engine::FontAtlas::Get();
    if (font.SourceFile().empty()) GTEST_SKIP() << "DejaVu Sans is not installed here";
    EXPECT_GT(font.Find('W', true).advance, font.Find('W').advance);
    EXPECT_EQ(font.Find(U'\u2190', true).advance, font.Find(U'\u2190').advance) << "beyond ASCII bold is the regular face";
    auto& canvas = MakeCanvas();
    auto& title = MakeWidget("Title", canvas, {0.5f, 0.5f}, {900, 200});
    auto& text = title.AddComponent<engine::Text>();
    text.SetText("TUBE RUNNER");
    text.SetFontSize(100);
    // With wrapping on, the 900 wide box could break the bold title into lines and hide its gain
    // in width.
    text.SetWrap(false);
    Step();
    float regular = text.TextSize().x;
    text.SetBold(true);
    Step();
    EXPECT_GT(text.TextSize().x, regular * 1.05f) << "a change of face lays the text out again";
}

}  // namespace

namespace {

// Headless, with nothing to draw it, the list is built only while a test keeps it, and
// the widgets are still laid out for pointers.
TEST_F(UiDrawListTest, WithoutARendererTheListIsBuiltOnlyWhileItIsKept) {
    auto& canvas = MakeCanvas();
    MakeWidget("Label", canvas, {0.5f, 0.5f}, {400, 100}).AddComponent<engine::Text>().SetText("Shown");
    Step();
    ASSERT_NE(Drawn().FindText("Shown"), nullptr);

    engine::UiModule::Current()->SetKeepDrawing(false);
    Step();
    // The list is emptied, not left as the last kept frame had it, so old items cannot pass for
    // current ones.
    EXPECT_EQ(Drawn().Items().size(), 0u);
    EXPECT_EQ(Drawn().VertexCount(), 0);
    EXPECT_TRUE(engine::ScriptedInput::Locate("Label").has_value());

    // Nothing about the label changed while the list was off, so turning it on again has to be
    // enough to fill it.
    engine::UiModule::Current()->SetKeepDrawing(true);
    Step();
    EXPECT_NE(Drawn().FindText("Shown"), nullptr);
}

}  // namespace

namespace {

// Every vertex of the list, flattened: position, uv and colour.
std::vector<float> AllVertices(const engine::UiDrawList& list) {
    // Eight floats for each vertex, in list order. Textures and objects are left out, so a change
    // of those alone would not show in a comparison.
    std::vector<float> values;
    for (int i = 0; i < list.VertexCount(); ++i) {
        engine::UiVertex v = list.Vertex(i);
        values.insert(values.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a});
    }
    return values;
}

// Widgets keep their vertices from frame to frame. After each change of something a widget
// draws from, the next frame draws what a widget built afresh draws (its object hidden and
// shown again), not what it kept; a frame that changes nothing keeps the list as it was.
TEST_F(UiDrawListTest, EveryChangeAWidgetDrawsFromShowsOnTheNextFrame) {
    Backend().SetScreenSize({540, 960});
    engine::Texture pixels(8, 8);
    engine::Sprite sprite(engine::Ref<engine::Texture>(&pixels), {0, 0, 8, 8}, {0.5f, 0.5f});
    engine::Sprite halfSprite(engine::Ref<engine::Texture>(&pixels), {0, 0, 4, 8}, {0.5f, 0.5f});
    auto& canvas = MakeCanvas();
    auto& panel = MakeWidget("Panel", canvas, {0.5f, 0.5f}, {800, 600});
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& content = MakeWidget("Content", panel, {0.5f, 0.5f}, {0, 0});
    auto& contentRect = static_cast<engine::RectTransform&>(content.GetTransform());
    contentRect.SetAnchors({0, 0}, {1, 1});  // stretched over the panel
    // Content keeps 20 units clear on each side of the panel: 800 x 600 less 40 gives 760 x 560.
    // The label hangs from its top and the icon stands on its bottom, so resizing the panel has to
    // reach widgets two levels down.
    contentRect.SetSizeDelta({-40, -40});
    auto& label = MakeWidget("Label", content, {0.5f, 1.0f}, {600, 120}, {0, -60}).AddComponent<engine::Text>();
    label.SetText("BEST - 42");
    auto& icon = MakeWidget("Icon", content, {0.5f, 0.0f}, {200, 200}, {0, 100}).AddComponent<engine::Image>();
    icon.SetSprite(engine::Ref<engine::Sprite>(&sprite));
    icon.SetType(engine::ImageType::Filled);
    auto& panelRect = static_cast<engine::RectTransform&>(panel.GetTransform());

    // Each change is made of steps, a frame apart.
    struct Change {
        const char* what;
        // A frame runs after each step, so an empty step is simply one more frame.
        std::vector<std::function<void()>> steps;
    };
    // The changes add up, each starting from what the earlier ones left. The 1080 wide screen
    // takes the canvas scale from 0.5 to 1. The last change goes from alpha 0.4 to 1, so its
    // vertices differ in any case; it is the comparison with a fresh build that shows whether the
    // resize made while hidden was taken in.
    const std::vector<Change> changes = {
        {"a text", {[&] { label.SetText("BEST - 43"); }}},
        {"a font size", {[&] { label.SetFontSize(60); }}},
        {"a text's colour", {[&] { label.SetColor({1, 0, 0, 1}); }}},
        {"an image's colour", {[&] { icon.SetColor({0, 1, 0, 0.5f}); }}},
        {"a fill amount", {[&] { icon.SetFillAmount(0.3f); }}},
        {"a sprite", {[&] { icon.SetSprite(engine::Ref<engine::Sprite>(&halfSprite)); }}},
        {"a widget's own rectangle", {[&] { label.GetRectTransform()->SetSizeDelta({300, 120}); }}},
        {"a parent's rectangle, which a stretched child follows", {[&] { panelRect.SetSizeDelta({600, 900}); }}},
        {"a parent moved", {[&] { panelRect.SetAnchoredPosition({50, -80}); }}},
        {"a parent scaled", {[&] { panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1}); }}},
        {"a canvas group's alpha", {[&] { group.SetAlpha(0.4f); }}},
        {"the screen's size (the canvas's scale)", {[&] { Backend().SetScreenSize({1080, 2340}); }, [] {}}},
        {"a rectangle changed while its group hid it",
         {[&] { group.SetAlpha(0.0f); }, [&] { panelRect.SetSizeDelta({700, 500}); }, [&] { group.SetAlpha(1.0f); }}},
    };
    Step();
    for (const Change& change : changes) {
        const std::vector<float> before = AllVertices(Drawn());
        const std::uint64_t version = Drawn().Version();
        for (const auto& step : change.steps) {
            step();
            Step();
        }
        const std::vector<float> drawn = AllVertices(Drawn());
        EXPECT_NE(drawn, before) << change.what;
        EXPECT_NE(Drawn().Version(), version) << change.what;
        // The frame between hiding and showing matters: it draws the list without the panel, so
        // that its widgets have to be built from their current state when it returns.
        panel.SetActive(false);
        Step();
        panel.SetActive(true);
        Step();
        // The comparison is exact, so kept vertices may not differ from fresh ones by even a
        // rounding error.
        EXPECT_EQ(drawn, AllVertices(Drawn())) << change.what << ": the kept vertices went stale";
        // Read after the panel is back, so that only the idle frame that follows could move it.
        const std::uint64_t settled = Drawn().Version();
        Step();
        EXPECT_EQ(Drawn().Version(), settled) << change.what << ": a frame without a change put the list together again";
    }
    EXPECT_NE(Drawn().FindText("BEST - 43"), nullptr);
}

// A score label is set every frame, mostly to the text it shows, and a counter's scale to
// the scale it has: the list stays as it is, and what it reads of the label when another
// widget changes is the label's text.
TEST_F(UiDrawListTest, ALabelSetToWhatItShowsIsNotBuiltAgain) {
    auto& canvas = MakeCanvas();
    auto& label = MakeWidget("Label", canvas, {0.5f, 0.5f}, {900, 100}).AddComponent<engine::Text>();
    auto& badge = MakeWidget("Badge", canvas, {0.5f, 0.5f}, {100, 100}, {0, 300}).AddComponent<engine::Image>();
    // Longer than the text a std::string commonly holds inside itself, so each copy keeps its
    // characters in a heap buffer of its own.
    const std::string longText = "A LABEL LONGER THAN A SHORT STRING";
    label.SetText(longText);
    Step();
    const std::uint64_t version = Drawn().Version();
    for (int frame = 0; frame < 3; ++frame) {
        label.SetText(std::string(longText));  // a new buffer each time
        label.GetTransform().SetLocalScale(label.GetTransform().LocalScale());
        Step();
    }
    EXPECT_EQ(Drawn().Version(), version);
    // The new colour makes the list be put together again just as the label gets the same text in
    // another buffer. The lookup below then depends on the item reading the label's present text,
    // not an earlier buffer.
    badge.SetColor({1, 0, 0, 1});
    label.SetText(std::string(longText));
    Step();
    EXPECT_NE(Drawn().Version(), version);
    EXPECT_NE(Drawn().FindText(longText), nullptr);
    // A real change has to get through even after the repeated sets that left the list alone.
    label.SetText("SHORT");
    Step();
    EXPECT_NE(Drawn().FindText("SHORT"), nullptr);
}

}  // namespace
