// A frame the same as the last drawn one is not drawn again; anything that changes a
// pixel draws it, and so does anything that needs the screen's pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/render/GpuFixture.h"
#include "tests/support/UiScene.h"

namespace {

using engine::Color;
using engine::Vector3;
using testing_support::Rgba;
using testing_support::ToRgba;

// Sets up a small scene with a mesh, an image and a text, and runs it until nothing is drawn any
// more. The tests then start from a screen at rest, so a redraw can be put down to what the test
// itself did.
class UnchangedFrameTest : public testing_support::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A skip inside GpuTest::SetUp returns from that function alone, so it has to be asked for
        // here before the scene is built.
        if (IsSkipped()) return;
        MakeCamera({0, 0, -5}, {0, 0, 0.5f, 1});
        mesh = engine::Mesh::Quad({2, 2});
        texture = Plain(Color::White());
        material = std::make_unique<engine::Material>("Unlit/Texture");
        material->SetMainTexture(texture.get());
        material->SetColor({1, 0, 0, 1});
        quad = &engine::SceneObject::Create("Quad");
        auto& renderer = quad->AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(mesh.get());
        renderer.SetSharedMaterial(material.get());
        auto& canvas = testing_support::MakeCanvas();
        badge = &testing_support::MakeWidget("Badge", canvas, {0, 0}, {200, 200}, {150, 150}).AddComponent<engine::Image>();
        badge->SetColor({0, 1, 0, 1});
        group = &badge->Owner().AddComponent<engine::CanvasGroup>();
        label = &testing_support::MakeWidget("Label", canvas, {0.5f, 0.5f}, {600, 200}).AddComponent<engine::Text>();
        label->SetText("SCORE");
        Settle();
    }

    engine::RenderModule& Rendering() { return *engine::RenderModule::Current(); }
    // Runs frames until one is not drawn (a new scene's first frames start things up).
    void Settle() {
        // The loop's work is in its condition: Skipped() runs a frame, and the loop ends at the
        // first one left undrawn or after ten.
        for (int i = 0; i < 10 && !Skipped(); ++i) {}
        ASSERT_TRUE(Rendering().ShowsLastFrame()) << "an unchanged scene kept being drawn";
    }
    // Runs a frame; whether it was left undrawn.
    bool Skipped() {
        // Not a plain query: each call moves the engine on by one frame, and the answer is about
        // that frame.
        GetEngine().RunFrame();
        return Rendering().ShowsLastFrame();
    }
    Rgba ScreenPixel(int x, int y) {
        // A null target means the screen. One pixel comes back as four bytes in the order red,
        // green, blue, alpha.
        std::vector<std::uint8_t> pixels = Rendering().ReadPixels(nullptr, x, y, 1, 1);
        return {pixels[0], pixels[1], pixels[2], pixels[3]};
    }

    std::unique_ptr<engine::Mesh> mesh;
    std::unique_ptr<engine::Texture> texture;
    std::unique_ptr<engine::Material> material;
    engine::SceneObject* quad = nullptr;
    engine::Image* badge = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(UnchangedFrameTest, AnUnchangedFrameIsNotDrawnAndKeepsTheLastFramesFigures) {
    ASSERT_TRUE(Skipped());
    EXPECT_TRUE(Skipped());
    // An undrawn frame that cleared the figures would report 0 here.
    EXPECT_GE(Rendering().LastFrameStats().drawCalls, 2) << "the quad and the badge, as last drawn";
    EXPECT_EQ(Rendering().LastFrameStats().cameras, 1);
}

TEST_F(UnchangedFrameTest, EveryKindOfChangeDrawsTheFrame) {
    struct Change {
        std::string what;
        std::function<void()> make;
    };
    const std::filesystem::path capture = std::filesystem::temp_directory_path() / "unchanged-frame-capture.png";
    // The changes add up, as nothing is undone between them, so their order matters: the quad is
    // hidden after the entries that alter its material, place, texture and mesh, which would
    // otherwise change nothing on screen.
    const std::vector<Change> changes = {
        {"a material's colour", [&] { material->SetColor({1, 1, 0, 1}); }},
        {"an object moved", [&] { quad->GetTransform().SetPosition({0.25f, 0, 0}); }},
        {"a texture's pixels", [&] {
             texture->SetPixel(0, 0, Color::Black());
             texture->Apply();
         }},
        {"a mesh's vertices", [&] { mesh->SetPositions({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}); }},
        {"a widget's colour", [&] { badge->SetColor({0, 0, 1, 1}); }},
        {"a widget's text", [&] { label->SetText("BEST"); }},
        {"a widget's rectangle", [&] { badge->GetRectTransform()->SetSizeDelta({120, 200}); }},
        {"a canvas group's alpha", [&] { group->SetAlpha(0.5f); }},
        {"the font's pixels, under an unchanged list", [&] {
             engine::Texture& atlas = engine::FontAtlas::Get().AtlasTexture();
             // Writes back the value it has just read. The atlas looks the same and the draw list
             // does not change, so the Apply alone has to cause the redraw.
             atlas.SetPixel(0, 0, atlas.GetPixel(0, 0));
             atlas.Apply();
         }},
        {"an object hidden", [&] { quad->SetActive(false); }},
        {"a screen capture asked for", [&] { engine::ScreenCapture::CaptureScreenshot(capture.string()); }},
        {"the renderer told so", [&] { Rendering().RedrawNextFrame(); }},
    };
    for (const Change& change : changes) {
        // Brings the screen to rest first; otherwise a redraw still due from the change before
        // could be taken for this one's.
        Settle();
        change.make();
        EXPECT_FALSE(Skipped()) << change.what;
    }
    std::filesystem::remove(capture);
}

TEST_F(UnchangedFrameTest, AMovementTooSlowForOneFrameIsDrawnOnceItAddsUp) {
    // A millionth of a unit a frame is float rounding for one frame, not for twenty.
    int drawn = 0;
    for (int i = 1; i <= 40; ++i) {
        // The first step jumps from the origin to about x = 1 and is drawn in any case. After that
        // the quad drifts 39 millionths in all, so a second drawing can come only from comparing
        // with the last drawn frame. Comparing with the frame just before would never see enough
        // movement.
        quad->GetTransform().SetPosition({1.0f + 1e-6f * static_cast<float>(i), 0, 0});
        drawn += Skipped() ? 0 : 1;
    }
    EXPECT_GE(drawn, 2);
    // Drawing on each tiny step would give 40.
    EXPECT_LE(drawn, 10);
}

TEST_F(UnchangedFrameTest, ReadingTheScreenOfAnUndrawnFrameDrawsIt) {
    ASSERT_TRUE(Skipped());
    // The frame was left undrawn, so the renderer has to draw it before it can return pixels. This
    // read must come before the ShowsLastFrame check, which looks for that effect.
    EXPECT_EQ(ScreenPixel(Width / 2, Height / 2), ToRgba({1, 0, 0, 1}));
    EXPECT_FALSE(Rendering().ShowsLastFrame()) << "drawn for the read, so it is presented";
    EXPECT_EQ(ScreenPixel(2, Height - 2), ToRgba({0, 0, 0.5f, 1}));
}

}  // namespace
