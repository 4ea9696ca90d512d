// What a camera draws, and in which order: opaque first (grouped by material), then
// everything transparent by sorting layer, sorting order and distance, back to front.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBatch.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Vector3;

// Each test gets the same three named layers and one camera left at its starting position, so the
// z given to an object decides its distance. No frame is run: the tests collect from the renderers
// straight into a RenderBatch and read the result.
class DrawOrderTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SortingLayers::SetLayers({"Back", "Default", "Front"});
        camera = &engine::SceneObject::Create("Camera").AddComponent<engine::Camera>();
    }
    void TearDown() override {
        // The layer list is set through static calls and not held by the fixture, so it is put
        // back here, before the base goes down, in the reverse order of SetUp.
        engine::SortingLayers::Reset();
        HeadlessTest::TearDown();
    }

    engine::MeshRenderer& AddMesh(const char* name, float z, engine::Material& material) {
        auto& object = engine::SceneObject::Create(name);
        object.GetTransform().SetPosition({0, 0, z});
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(quad.get());
        renderer.SetSharedMaterial(&material);
        return renderer;
    }
    // With the default layer and order, two sprites differ only in z, so distance alone decides
    // between them.
    engine::SpriteRenderer& AddSprite(const char* name, float z, const char* layer = "Default", int order = 0) {
        auto& object = engine::SceneObject::Create(name);
        object.GetTransform().SetPosition({0, 0, z});
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(&sprite);
        renderer.SetSortingLayerName(layer);
        renderer.SetSortingOrder(order);
        return renderer;
    }
    // The names of the objects drawn, in drawing order.
    std::vector<std::string> Order(const std::vector<const engine::Renderer*>& renderers) {
        engine::RenderBatch batch;
        for (const engine::Renderer* renderer : renderers) renderer->Collect(*camera, batch);
        // Collect adds items renderer by renderer; without the sort the names would come out in
        // the order the caller passed them.
        batch.Sort();
        std::vector<std::string> names;
        for (const engine::DrawItem& item : batch.Items()) names.push_back(item.renderer->Name());
        return names;
    }

    engine::Camera* camera = nullptr;
    // The renderers are handed plain pointers to the quad and the sprite. As members of the
    // fixture both last until after TearDown.
    std::unique_ptr<engine::Mesh> quad = engine::Mesh::Quad();
    engine::Texture texture{100, 50};
    // The rectangle covers the whole 100 x 50 texture, and the pivot lies on the bottom edge, a
    // quarter of the width from the left.
    engine::Sprite sprite{engine::Ref<engine::Texture>(&texture), {0, 0, 100, 50}, {0.25f, 0.0f}};
};

TEST_F(DrawOrderTest, OpaqueByMaterialThenTransparentByLayerOrderAndDistance) {
    // Stone and wood use the same shader but are separate materials, so grouping by shader alone
    // would not keep the stone pair together. Glass is a mesh with a transparent shader, which
    // must sort in among the sprites.
    engine::Material stone("Unlit/Texture"), wood("Unlit/Texture"), glass("Unlit/Transparent");
    auto& near = AddSprite("NearSprite", 10);
    auto& wall = AddMesh("StoneWall", 30, stone);
    auto& front = AddSprite("FrontSprite", 50, "Front");
    auto& far = AddSprite("FarSprite", 20);
    auto& crate = AddMesh("WoodCrate", 5, wood);
    auto& pane = AddMesh("GlassPane", 15, glass);
    auto& floor = AddMesh("StoneFloor", 8, stone);
    auto& ordered = AddSprite("OrderedSprite", 40, "Default", 5);
    auto& back = AddSprite("BackSprite", 1, "Back");

    // The renderers go in mixed, opaque between transparent and the two stone meshes apart, so the
    // expected order can't come from the input order.
    std::vector<std::string> order = Order({&near, &wall, &front, &far, &crate, &pane, &floor, &ordered, &back});
    // Opaque first, the two stone ones together.
    std::vector<std::string> opaque(order.begin(), order.begin() + 3);
    // Which material goes first is left open, so both group orders pass. StoneWall, WoodCrate,
    // StoneFloor would fail, as it splits the stone pair.
    EXPECT_TRUE(opaque == (std::vector<std::string>{"StoneWall", "StoneFloor", "WoodCrate"}) ||
                opaque == (std::vector<std::string>{"WoodCrate", "StoneWall", "StoneFloor"}))
        << testing::PrintToString(opaque);
    // Then the Back layer, then Default back to front with the higher order last, then Front.
    EXPECT_EQ(std::vector<std::string>(order.begin() + 3, order.end()),
              (std::vector<std::string>{"BackSprite", "FarSprite", "GlassPane", "NearSprite", "OrderedSprite", "FrontSprite"}));
}

// A tube 100 long in rings of 10, seen from inside 25 along: what of it is drawn.
TEST_F(DrawOrderTest, OnlyTheRingsOfATubeThatCanShowAreDrawn) {
    camera->GetTransform().SetPosition({0, 0, 25});
    camera->SetBackgroundColor({0, 0, 0.2f, 1});
    auto tube = engine::Mesh::OpenCylinder({5, 100, 8, 10, {1, 1}, true});
    constexpr int Ring = 8 * 6;  // indices
    auto& object = engine::SceneObject::Create("Tube");
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(tube.get());
    engine::Material curved("Unlit/CurvedWorld");
    renderer.SetSharedMaterial(&curved);
    struct Case {
        const char* what;
        engine::Color fog;
        Vector3 place;
        int firstRing, rings;  // rings: 0 for nothing drawn
    };
    const engine::Color background{0, 0, 0.2f, 1}, other{0.5f, 0, 0, 1};
    for (const Case& c : {
             // Behind the camera's near plane: rings 0 and 1. Those past the fog's end
             // (50 ahead) are drawn still: they hide what lies behind them.
             Case{"the camera in its third ring", background, {0, 0, 0}, 2, 8},
             Case{"the camera in its first ring", background, {0, 0, 24.0f}, 0, 10},
             Case{"the tube wholly behind", background, {0, 0, -100.5f}, 0, 0},
             // Wholly past the end of a fog of the background's colour, it changes no pixel.
             Case{"the tube wholly past the fog", background, {0, 0, 25.5f + 50}, 0, 0},
             Case{"the tube wholly past a fog of another colour", other, {0, 0, 25.5f + 50}, 0, 10},
         }) {
        curved.SetVector("_FogColor", {c.fog.r, c.fog.g, c.fog.b, 1});
        curved.SetVector("_FogRange", {20, 50, 0, 0});
        object.GetTransform().SetPosition(c.place);
        engine::RenderBatch batch;
        renderer.Collect(*camera, batch);
        if (c.rings == 0) {
            EXPECT_TRUE(batch.Items().empty()) << c.what;
            continue;
        }
        ASSERT_EQ(batch.Items().size(), 1u) << c.what;
        EXPECT_EQ(batch.Items()[0].firstIndex, c.firstRing * Ring) << c.what;
        EXPECT_EQ(batch.Items()[0].indexCount, c.rings * Ring) << c.what;
    }
}

TEST_F(DrawOrderTest, AnUnknownSortingLayerDrawsInDefaultAndIsReportedOnce) {
    auto& lost = AddSprite("Lost", 5, "Nowhere");
    auto& far = AddSprite("Far", 20);
    // Both count as Default with order 0, so distance decides: 20 before 5. Had the unknown name
    // landed in Back, Lost would come first.
    EXPECT_EQ(Order({&lost, &far}), (std::vector<std::string>{"Far", "Lost"}));
    // Collecting and sorting a second time must add no second warning, so the count below stays at
    // 1.
    Order({&lost, &far});
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(Logged("no sorting layer named 'Nowhere'"));
}

TEST_F(DrawOrderTest, ASpriteSitsOnItsPivotAtItsWorldSizeAndFlipsAboutThePivot) {
    // 100 x 50 pixels at 100 per unit: 1 x 0.5 units; the pivot a quarter in from the left.
    auto& renderer = AddSprite("Sprite", 5);
    renderer.GetTransform().SetLocalScale({2, 2, 1});
    // Each call collects into a new batch, so the corner indexes start at 0 and show the renderer
    // as it is set at that moment.
    auto corners = [&] {
        engine::RenderBatch batch;
        renderer.Collect(*camera, batch);
        return batch.Vertices();
    };
    auto plain = corners();
    ASSERT_EQ(plain.size(), 4u);
    // The pivot sits at x 0. To its left is 0.25 of 1 unit, doubled by the scale to 0.5; to its
    // right 0.75 becomes 1.5. The height of 0.5 becomes 1.
    EXPECT_EQ(plain[0].position, Vector3(-0.5f, 0, 5));  // bottom-left
    EXPECT_EQ(plain[2].position, Vector3(1.5f, 1, 5));   // top-right
    EXPECT_EQ(plain[0].uv, engine::Vector2(0, 0));
    renderer.SetFlipX(true);
    auto flipped = corners();
    // Mirroring -0.5 to 1.5 about x 0 gives -1.5 to 0.5. Corner 0 is still the bottom-left one;
    // the uv changes sides instead.
    EXPECT_EQ(flipped[0].position, Vector3(-1.5f, 0, 5));
    EXPECT_EQ(flipped[2].position, Vector3(0.5f, 1, 5));
    EXPECT_EQ(flipped[0].uv, engine::Vector2(1, 0));  // the left edge shows the image's right
    renderer.SetColor({1, 0, 0, 0.5f});
    EXPECT_EQ(corners()[0].color, engine::PackColor({1, 0, 0, 0.5f}));
    // A renderer without a sprite adds no vertices, and collecting from it is no error.
    renderer.SetSprite(nullptr);
    EXPECT_TRUE(corners().empty());
}

}  // namespace
