// Gradient textures and sprites, integer ranges, sprites sized in world units, and meshes
// put on sorting layers.

#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/render/Gradient.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/GradientSpriteRenderer.h"
#include "tools/GradientTest.h"
#include "tools/SortingLayerToMeshRenderer.h"
#include "tools/SpriteRenderReSizer.h"
#include "tools/Utils.h"

using engine::Color;
using engine::Gradient;
using engine::SceneObject;
using engine::Vector3;
using MyGame::Utils;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// Allows half an 8-bit step per channel, the most that rounding to a byte can move a value: 4/9 is
// 113.33 of 255, stored as 113, which is off by a third of a step. The text in `what` tells which
// sample failed.
void ExpectColor(Color actual, Color expected, const std::string& what) {
    // Textures keep 8 bits per channel.
    constexpr float step = 0.5f / 255.0f;
    EXPECT_NEAR(actual.r, expected.r, step) << what;
    EXPECT_NEAR(actual.g, expected.g, step) << what;
    EXPECT_NEAR(actual.b, expected.b, step) << what;
    EXPECT_NEAR(actual.a, expected.a, step) << what;
}

// ---- Utils

TEST(UtilsTest, AGradientTextureIsOneColumnOfTenRowsFromBottomToTop) {
    const Gradient greys = Gradient::Between(Color::Black(), Color::White());
    const auto texture = Utils::CreateTexture(greys);
    EXPECT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->Height(), 10);
    // Clamping keeps the ends apart: with a repeating texture, filtering at the top edge would mix
    // in the bottom row's colour.
    EXPECT_EQ(texture->Wrap(), engine::TextureWrap::Clamp);
    EXPECT_FALSE(texture->MipMaps());
    // Exact comparison works here because 0 and 1 are stored as 0 and 255 without rounding.
    EXPECT_EQ(texture->GetPixel(0, 0), Color::Black());  // exactly the ends
    EXPECT_EQ(texture->GetPixel(0, 9), Color::White());
    // Ten rows have nine gaps between them, so a row is sampled at row / 9: row 3 at 3/9 = 1/3,
    // and row 9 at exactly 1.
    ExpectColor(texture->GetPixel(0, 3), greys.Evaluate(1.0f / 3.0f), "row 3");

    // Every row, colour and alpha alike, for a gradient with keys in between.
    const Gradient sunset({{{1, 0, 0, 1}, 0.0f}, {{1, 1, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1.0f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    // The colour has a middle key at 0.5 while alpha has keys only at the ends, so the two come
    // from different key lists. The expected values come from Evaluate itself: this checks where
    // rows are sampled and how they are stored, not the blending.
    const auto ramp = Utils::CreateTexture(sunset);
    for (int row = 0; row < 10; ++row) ExpectColor(ramp->GetPixel(0, row), sunset.Evaluate(row / 9.0f), "row " + std::to_string(row));
}

TEST(UtilsTest, ARangeHoldsBothEndsAndIsEmptyWhenReversed) {
    struct Case {
        int min, max;
        std::vector<int> values;
    };
    // The extreme rows guard against int overflow: a loop that steps past INT_MAX before it
    // compares would overflow, and so would a length computed as max - min for the row from
    // INT_MAX down to INT_MIN.
    const Case cases[] = {
        {3, 5, {3, 4, 5}},
        {5, 5, {5}},
        {6, 5, {}},
        {-2, 1, {-2, -1, 0, 1}},
        {INT_MAX - 1, INT_MAX, {INT_MAX - 1, INT_MAX}},  // ends at the largest int, no wrap
        {INT_MIN, INT_MIN, {INT_MIN}},
        {INT_MAX, INT_MIN, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> values;
        for (int value : Utils::CreateRange(c.min, c.max)) values.push_back(value);
        EXPECT_THAT(values, ElementsAreArray(c.values)) << c.min << " to " << c.max;
    }
    // Produced as it is walked: the whole int range costs nothing until it is read.
    std::vector<int> first;
    // The full range has 4,294,967,296 values, about 16 GiB as a list of 4-byte ints, so this
    // passes quickly only if values are made one at a time. The break after three is what ends the
    // loop.
    for (int value : Utils::CreateRange(INT_MIN, INT_MAX)) {
        first.push_back(value);
        if (first.size() == 3) break;
    }
    EXPECT_THAT(first, ElementsAre(INT_MIN, INT_MIN + 1, INT_MIN + 2));
}

// ---- Components

class SpriteToolsTest : public testing_support::HeadlessTest {
protected:
    // Builds the objects of a scene file written from `json` and returns the named one.
    SceneObject& Build(const std::string& json, const std::string& name) {
        // Scene.json is overwritten on each call, so one test can build several scenes. The name
        // must belong to an active object once the scene is built, as the result of Find is
        // dereferenced.
        engine::BuildSceneFile(folder.Write("Scene.json", json), engine::Scenes::Active(), folder.Path());
        return *SceneObject::Find(name);
    }
    // A sprite of a blank texture of that many pixels, at 100 pixels per unit.
    engine::Sprite& MakeSprite(int width, int height) {
        sprites.push_back(std::make_unique<engine::Sprite>(std::make_unique<engine::Texture>(width, height),
                                                           engine::PixelRect{0, 0, float(width), float(height)},
                                                           engine::Vector2(0.5f, 0.5f)));
        return *sprites.back();
    }

    testing_support::TempFolder folder;
    // The fixture owns the sprites, since renderers are handed plain pointers. Holding them by
    // unique_ptr keeps earlier references valid when the vector grows, and they outlive the
    // engine, which TearDown drops before the fixture's members are destroyed.
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
};

// The pivot [0.5, 0] is checked both after creation and after the gradient is replaced.
constexpr const char* GradientSky = R"({"objects": [{"name": "Sky", "components": [
    {"type": "SpriteRenderer"},
    {"type": "GradientSpriteRenderer", "_pivot": [0.5, 0],
     "_gradient": {"colorKeys": [{"color": "#000000", "time": 0}, {"color": "#ffffff", "time": 1}]}}]}]})";

TEST_F(SpriteToolsTest, TheGradientSpriteIsBuiltOnCreationFromTheWholeTexture) {
    SceneObject& sky = Build(GradientSky, "Sky");
    // No frame has been stepped, so the sprite must exist as soon as the scene is built.
    const engine::Sprite* sprite = sky.GetComponent<engine::SpriteRenderer>()->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Rect().width, 1.0f);
    EXPECT_EQ(sprite->Rect().height, 10.0f);
    EXPECT_EQ(sprite->Pivot(), engine::Vector2(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), 100.0f);
    // 1 x 10 pixels at 100 pixels per unit make 0.01 x 0.1 world units.
    EXPECT_FLOAT_EQ(sprite->WorldSize().x, 0.01f);
    EXPECT_FLOAT_EQ(sprite->WorldSize().y, 0.1f);
    EXPECT_EQ(sprite->GetTexture()->GetPixel(0, 0), Color::Black());
    EXPECT_EQ(sprite->GetTexture()->GetPixel(0, 9), Color::White());
}

TEST_F(SpriteToolsTest, WritingTheGradientReplacesTheSpriteAtOnce) {
    SceneObject& sky = Build(GradientSky, "Sky");
    auto& renderer = *sky.GetComponent<engine::SpriteRenderer>();
    auto& gradientSprite = *sky.GetComponent<GradientSpriteRenderer>();
    // A Ref tests false once its object is destroyed, which a plain pointer could not show; the
    // check that the old sprite is gone relies on it.
    const engine::Ref<engine::Sprite> before(renderer.GetSprite());

    gradientSprite.SetGradient(Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 1}));
    // Before any frame: the renderer already shows the new gradient, and the old sprite is gone.
    const engine::Sprite* after = renderer.GetSprite();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(before);
    EXPECT_EQ(after->GetTexture()->GetPixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(after->GetTexture()->GetPixel(0, 9), (Color{0, 0, 1, 1}));
    // The pivot read from the scene has to survive the rebuild, though only the gradient was
    // given.
    EXPECT_EQ(after->Pivot(), engine::Vector2(0.5f, 0.0f));
    ExpectColor(gradientSprite.Gradient().Evaluate(0.0f), {1, 0, 0, 1}, "stored");
}

TEST_F(SpriteToolsTest, ASpriteIsSizedInWorldUnitsAndResizedTheFrameAfterItsImageChanges) {
    SceneObject& sign = Build(R"({"objects": [{"name": "Sign", "components": [
        {"type": "SpriteRenderer"}, {"type": "SpriteRenderReSizer", "_worldRelSize": [4, 3]}]}]})",
                              "Sign");
    auto& renderer = *sign.GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sign.GetTransform().LocalScale(), Vector3(1, 1, 1));  // no image yet: nothing to size
    renderer.SetSprite(&MakeSprite(200, 100));
    // Setting the sprite doesn't scale the object by itself; the resizer notices the new image
    // during a frame.
    EXPECT_EQ(sign.GetTransform().LocalScale(), Vector3(1, 1, 1));
    Step();
    EXPECT_EQ(sign.GetTransform().LocalScale(), Vector3(2, 3, 1));  // a 2 x 1 image shown 4 x 3

    renderer.SetSprite(&MakeSprite(50, 50));
    Step();
    // 50 x 50 pixels are 0.5 x 0.5 units, so the scale is 4 / 0.5 = 8 and 3 / 0.5 = 6. It replaces
    // the earlier (2, 3); multiplying onto it would give (16, 18).
    EXPECT_EQ(sign.GetTransform().LocalScale(), Vector3(8, 6, 1));
    const engine::Vector2 shown = renderer.GetSprite()->WorldSize() * engine::Vector2(8, 6);
    EXPECT_EQ(shown, engine::Vector2(4, 3));

    // Taking the image away keeps the scale it had.
    renderer.SetSprite(nullptr);
    // Image changes are picked up in a frame, so frames must pass before an unchanged scale proves
    // anything.
    StepFrames(2);
    EXPECT_EQ(sign.GetTransform().LocalScale(), Vector3(8, 6, 1));
}

TEST_F(SpriteToolsTest, AGradientSpriteIsStretchedToItsWorldSize) {
    // As scenes use the two together: the resizer meets the gradient sprite on creation,
    // and again after each rebuild.
    SceneObject& sky = Build(R"({"objects": [{"name": "Sky", "scale": [7, 7, 7], "components": [
        {"type": "SpriteRenderer"}, {"type": "GradientSpriteRenderer"},
        {"type": "SpriteRenderReSizer", "_worldRelSize": [10, 20]}]}]})",
                             "Sky");
    // The gradient sprite is 0.01 x 0.1 units: 10 / 0.01 = 1000 and 20 / 0.1 = 200. The scene's
    // own scale of 7 is overwritten, with z set to 1, before any frame has run.
    EXPECT_EQ(sky.GetTransform().LocalScale(), Vector3(1000, 200, 1));
    // The rebuilt sprite has the same size as the old one, so the right scale would be the same
    // too. Spoiling it by hand makes the last check pass only if the resizer really ran again.
    sky.GetTransform().SetLocalScale({1, 1, 1});
    sky.GetComponent<GradientSpriteRenderer>()->SetGradient(Gradient::Between(Color::White(), Color::Black()));
    Step();
    EXPECT_EQ(sky.GetTransform().LocalScale(), Vector3(1000, 200, 1));
}

TEST_F(SpriteToolsTest, AMeshIsPutOnItsSortingLayerOnCreation) {
    // Set before Build, because the component puts the mesh on its layer on creation and no frame
    // is stepped.
    engine::SortingLayers::SetLayers({"Background", "Default", "Front"});
    SceneObject& tube = Build(R"({"objects": [{"name": "Tube", "components": [
        {"type": "MeshRenderer"}, {"type": "SortingLayerToMeshRenderer", "_layer": "Background"}]}]})",
                              "Tube");
    EXPECT_EQ(tube.GetComponent<engine::MeshRenderer>()->SortingLayerName(), "Background");
    // The layer list is static and would carry over into later tests. A failed EXPECT doesn't
    // leave the function, so this line is still reached.
    engine::SortingLayers::Reset();
}

TEST_F(SpriteToolsTest, AComponentWithoutItsRendererReportsItOnceAndTheSceneGoesOn) {
    const char* types[] = {"GradientSpriteRenderer", "SpriteRenderReSizer", "SortingLayerToMeshRenderer"};
    for (const char* type : types) {
        // A fresh engine keeps Find from meeting the previous round's 'Bare'. The log isn't part
        // of the engine, so it is cleared separately to start ErrorCount at zero.
        RestartEngine();
        engine::Log::ClearRecords();
        Build(std::string(R"({"objects": [{"name": "Bare", "components": [{"type": ")") + type + R"("}]}]})", "Bare");
        // Over three frames, a component that complained on each update would log more than the
        // one error allowed.
        StepFrames(3);
        EXPECT_EQ(ErrorCount(), 1u) << type;
        // The fragment stops at "needs a" so that one check fits the three types, whichever
        // renderer each asks for.
        EXPECT_TRUE(Logged(std::string(type) + " on 'Bare' needs a", engine::LogLevel::Error)) << type;
    }
}

TEST_F(SpriteToolsTest, TheEmptyGradientTestComponentCanStandInAScene) {
    SceneObject& object = Build(R"({"objects": [{"name": "Old", "components": [{"type": "GradientTest"}]}]})", "Old");
    EXPECT_NE(object.GetComponent<GradientTest>(), nullptr);
    // Asks for the type's registered fields, not the object's: with none, a scene entry needs just
    // the type name.
    EXPECT_TRUE(engine::FieldsOf<GradientTest>().Empty());
}

}  // namespace
