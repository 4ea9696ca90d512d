// Real pixels: what the OpenGL renderer draws, read back through screen captures.

#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderBatch.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "tests/render/GpuFixture.h"

namespace {

using engine::Color;
using engine::Vector3;
using testing_support::Near;
using testing_support::Rgba;
using testing_support::ToRgba;

const Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1}, Grey{0.5f, 0.5f, 0.5f, 1};

// The helpers build a scene in code, Frame() returns what the screen then shows, and Pixel reads
// one point of it with y counted up from the bottom. The fixed coordinates in these tests rest on
// a screen of 240 x 320: an orthographic view 5 units high gives 320 / 5 = 64 pixels a unit, and
// 240 / 64 = 3.75 units of width.
class PixelTest : public testing_support::GpuTest {
protected:
    // The renderer is handed a plain pointer, so the mesh is kept in `meshes`, which owns it.
    // Growing that vector moves the unique_ptrs and not the meshes, so pointers given out earlier
    // stay good. The new mesh is meshes.back() until the next call; the vertex colour test relies
    // on that.
    engine::MeshRenderer& AddQuad(const char* name, Vector3 position, engine::Material& material, float size = 1.0f) {
        meshes.push_back(engine::Mesh::Quad({size, size}));
        auto& object = engine::SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(meshes.back().get());
        renderer.SetSharedMaterial(&material);
        return renderer;
    }
    // The reference points at a heap object owned by `materials`, so it survives later calls that
    // grow the vector. Tests hold on to it and change its values between two frames.
    engine::Material& Colored(Color color, const char* shader = "Unlit/Texture") {
        materials.push_back(std::make_unique<engine::Material>(shader));
        materials.back()->SetColor(color);
        return *materials.back();
    }
    // gtest destroys the fixture object after TearDown, so what these two vectors own outlives
    // both the test body and the teardown.
    std::vector<std::unique_ptr<engine::Mesh>> meshes;
    std::vector<std::unique_ptr<engine::Material>> materials;
};

TEST_F(PixelTest, TheCameraClearsToItsBackgroundAndTheScreenIsBlackWithoutOne) {
    auto frame = Frame();
    EXPECT_EQ(frame->Width(), Width);  // a capture has the screen's size
    EXPECT_EQ(frame->Height(), Height);
    EXPECT_EQ(Pixel(*frame, 10, 10), (Rgba{0, 0, 0, 255}));
    MakeCamera({0, 0, -10}, {0.2f, 0.4f, 0.6f, 1});
    frame = Frame();
    EXPECT_EQ(Pixel(*frame, 0, 0), ToRgba({0.2f, 0.4f, 0.6f, 1}));
    // Opposite corners together show that the clear covers the full frame and not just a part of
    // it.
    EXPECT_EQ(Pixel(*frame, Width - 1, Height - 1), ToRgba({0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(PixelTest, ATexturedQuadShowsItsTextureUprightWhereTheCameraPutsIt) {
    auto& camera = MakeCamera({0, 0, -5});
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2.5f);  // 5 units high, 3.75 wide
    // Rows bottom to top: red and green below, blue and grey above.
    engine::Texture texture(2, 2);
    texture.SetPixel(0, 0, Red);
    texture.SetPixel(1, 0, Green);
    texture.SetPixel(0, 1, Blue);
    texture.SetPixel(1, 1, Grey);
    // Point sampling keeps each texel a flat block of 64 x 64 pixels. Blending neighbours would
    // mix a little of the next colour into the samples and break the exact comparisons below.
    texture.SetFilter(engine::TextureFilter::Point);
    texture.Apply();
    engine::Material& material = Colored(Color::White());
    material.SetMainTexture(&texture);
    // At 64 pixels a unit the quad spans x 56 to 184 and y 96 to 224. The samples at 88 and 152
    // across, 128 and 192 up, are the middles of its four texels.
    AddQuad("Quad", {0, 0, 0}, material, 2.0f);  // 128 pixels square in the middle
    auto frame = Frame();
    EXPECT_EQ(Pixel(*frame, 88, 128), ToRgba(Red));
    EXPECT_EQ(Pixel(*frame, 152, 128), ToRgba(Green));
    EXPECT_EQ(Pixel(*frame, 88, 192), ToRgba(Blue));
    EXPECT_EQ(Pixel(*frame, 152, 192), ToRgba(Grey));
    EXPECT_EQ(Pixel(*frame, 40, 160), (Rgba{0, 0, 0, 255}));  // left of it: background

    // Changed pixels reach the screen after Apply, not before.
    texture.SetPixel(0, 0, Color::White());
    EXPECT_EQ(Pixel(*Frame(), 88, 128), ToRgba(Red));
    texture.Apply();
    EXPECT_EQ(Pixel(*Frame(), 88, 128), (Rgba{255, 255, 255, 255}));
}

// Checks the camera's own projection against the renderer's: a small marker is drawn at a world
// point, and the pixel that WorldToScreenPoint names must be lit. The tilted, off-centre camera
// makes a swapped axis or a wrong sign show up, and both projections are tried.
TEST_F(PixelTest, ObjectsAppearWhereWorldToScreenPointSays) {
    auto& camera = MakeCamera({0.5f, 1.0f, -10});
    camera.GetTransform().SetEulerAngles({5, -4, 0});
    engine::Material& white = Colored(Color::White());
    const Vector3 points[] = {{0, 0, 10}, {3, 4, 20}, {-2.5f, -3, 6}, {-3, 2, 12}};
    for (bool orthographic : {false, true}) {
        camera.SetOrthographic(orthographic);
        camera.SetOrthographicSize(9);
        for (Vector3 point : points) {
            auto& marker = AddQuad("Marker", point, white, 0.3f);
            // Turned like the camera, the marker is seen square on, so its middle falls on the
            // projected point and its front is not culled.
            marker.GetTransform().SetRotation(camera.GetTransform().Rotation());  // facing the camera
            auto frame = Frame();
            Vector3 screen = camera.WorldToScreenPoint(point);
            int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
            EXPECT_EQ(Pixel(*frame, x, y), (Rgba{255, 255, 255, 255})) << (orthographic ? "orthographic " : "") << x << ", " << y;
            // The marker must also be small, or a loose projection would still hit it. In the
            // orthographic view 18 units fill 320 pixels, so 0.3 units are about 5 pixels and a
            // point 12 pixels off is well outside.
            EXPECT_EQ(Pixel(*frame, x + 12, y + 12), (Rgba{0, 0, 0, 255})) << x << ", " << y;
            // Removes the marker before the next point is drawn; a marker left behind could light
            // a pixel that the next check expects to be black.
            engine::DestroyImmediate(marker.Owner());
        }
    }
}

TEST_F(PixelTest, BackFacesAreCulledAndTheTubeIsSeenFromInside) {
    // The camera sits inside the tube and looks along +z, so the wall fills the edges of the view
    // and the open far end its middle.
    MakeCamera({0, 0, 0});
    auto tube = engine::Mesh::OpenCylinder({5, 50, 32, 4, {1, 1}, true});
    auto& wall = engine::SceneObject::Create("Tube").AddComponent<engine::MeshRenderer>();
    wall.SetMesh(tube.get());
    wall.SetSharedMaterial(&Colored(Green));
    auto& away = AddQuad("Away", {0, 0, 20}, Colored(Red), 2.0f);
    away.GetTransform().SetEulerAngles({0, 180, 0});  // its front faces +z, away from us
    auto frame = Frame();
    EXPECT_EQ(Pixel(*frame, 5, 5), ToRgba(Green));                   // the wall, all around
    EXPECT_EQ(Pixel(*frame, Width - 5, Height - 5), ToRgba(Green));
    EXPECT_EQ(Pixel(*frame, Width / 2, Height / 2), (Rgba{0, 0, 0, 255}));  // out of the far end; the quad is culled
    // Same quad, same place, only turned round: now it shows. That proves the black pixel before
    // came from culling and not from a quad out of view.
    away.GetTransform().SetEulerAngles({0, 0, 0});
    EXPECT_EQ(Pixel(*Frame(), Width / 2, Height / 2), ToRgba(Red));
}

TEST_F(PixelTest, SpritesAreDepthTestedAgainstMeshesAndSortedByLayerAmongThemselves) {
    // The order of the names is the drawing order, so sprites on "Back" go under those on
    // "Default". The list is static state, which is why the test resets it at the end.
    engine::SortingLayers::SetLayers({"Back", "Default"});
    MakeCamera({0, 0, -10});
    AddQuad("Wall", {0, 0, 10}, Colored(Red), 4.0f);
    auto white = Plain(Color::White(), 100);  // 1 x 1 unit at 100 pixels per unit
    engine::Sprite sprite(engine::Ref<engine::Texture>(white.get()), {0, 0, 100, 100}, {0.5f, 0.5f});
    auto& ball = engine::SceneObject::Create("Ball").AddComponent<engine::SpriteRenderer>();
    ball.SetSprite(&sprite);
    ball.SetColor(Green);
    ball.GetTransform().SetPosition({0, 0, 5});
    EXPECT_EQ(Pixel(*Frame(), Width / 2, Height / 2), ToRgba(Green));   // in front of the wall
    ball.GetTransform().SetPosition({0, 0, 15});
    EXPECT_EQ(Pixel(*Frame(), Width / 2, Height / 2), ToRgba(Red));     // behind it

    // Two sprites: the nearer one on the Back layer still goes under the farther one.
    ball.GetTransform().SetPosition({0, 0, 2});
    ball.SetSortingLayerName("Back");
    auto& cover = engine::SceneObject::Create("Cover").AddComponent<engine::SpriteRenderer>();
    cover.SetSprite(&sprite);
    cover.SetColor({0, 0, 1, 0.5f});
    cover.GetTransform().SetPosition({0, 0, 4});
    // Sorting by distance alone would put the opaque green ball at z = 2 over the cover at z = 4
    // and give (0, 255, 0). The half blue mix can come only from the ball being drawn first.
    Rgba blended = Pixel(*Frame(), Width / 2, Height / 2);
    EXPECT_TRUE(Near(blended, {0, 128, 128, 255})) << blended;  // half blue over green
    // The checks above are EXPECTs, which do not leave the test on failure, so this line is still
    // reached. An ASSERT added before it would return early and leave the two layers set for later
    // tests.
    engine::SortingLayers::Reset();
}

TEST_F(PixelTest, TheCurvedWorldShaderShiftsFarVerticesByTheSquareOfTheirDistance) {
    auto& camera = MakeCamera({0, 0, 0});
    engine::Material& curved = Colored(Green, "Unlit/CurvedWorld");
    curved.SetFloat("_Dist", 20.0f);
    AddQuad("Far", {0, 0, 40}, curved, 1.0f);
    // Taken before _QOffset is set: the quad is straight ahead, which gives the second frame
    // something to differ from.
    auto straight = Frame();
    EXPECT_EQ(Pixel(*straight, Width / 2, Height / 2), ToRgba(Green));
    // 40 ahead is twice _Dist: the offset counts four times, 4 units to the right and 2 up.
    curved.SetVector("_QOffset", {1, 0.5f, 0, 0});
    auto bent = Frame();
    // The camera stands unrotated at the origin, so right and up in its view are also +x and +y in
    // the world, and the shifted place can be projected like any world point.
    Vector3 shifted = camera.WorldToScreenPoint({4, 2, 40});
    EXPECT_EQ(Pixel(*bent, static_cast<int>(shifted.x), static_cast<int>(shifted.y)), ToRgba(Green));
    EXPECT_EQ(Pixel(*bent, Width / 2, Height / 2), (Rgba{0, 0, 0, 255}));
}

TEST_F(PixelTest, TheCurvedWorldFadesIntoItsFogWithDistance) {
    MakeCamera({0, 0, 0});
    engine::Material& curved = Colored(Green, "Unlit/CurvedWorld");
    curved.SetVector("_FogColor", {0, 0, 1, 1});
    curved.SetVector("_FogRange", {10, 30, 0, 0});
    struct Case {
        float distance;
        Rgba seen;
    };
    // With a range of 10 to 30, a quad 5 ahead is before the fog and keeps its green, one 20 ahead
    // is (20 - 10) / (30 - 10) = 0.5 of the way and mixes half and half, and one 40 ahead is past
    // the end and shows the fog's blue alone.
    for (Case c : {Case{5, {0, 255, 0, 255}}, Case{20, {0, 128, 128, 255}}, Case{40, {0, 0, 255, 255}}}) {
        // The size grows with the distance, so the quad takes up the same share of the view in
        // each case.
        auto& quad = AddQuad("Quad", {0, 0, c.distance}, curved, c.distance);
        auto frame = Frame();
        EXPECT_TRUE(Near(Pixel(*frame, Width / 2, Height / 2), c.seen, 2)) << c.distance << " ahead";
        // The distances increase, so a quad left in the scene would hide the ones after it.
        engine::DestroyImmediate(quad.Owner());
    }
}

// A mesh's vertex colours tint it; one without colours draws as if they were white.
TEST_F(PixelTest, VertexColoursTintAMeshAndAMeshWithoutThemIsUntinted) {
    MakeCamera({0, 0, -10});
    for (const char* shader : {"Unlit/Texture", "Unlit/CurvedWorld"}) {
        engine::Material& yellow = Colored({1, 1, 0, 1}, shader);
        auto& plain = AddQuad("Plain", {-1.5f, 0, 0}, yellow);
        auto& tinted = AddQuad("Tinted", {1.5f, 0, 0}, yellow);
        // meshes.back() is the mesh of the quad added last, "Tinted"; another AddQuad in between
        // would tint the wrong one. It takes four colours, one for each corner. Yellow (1, 1, 0)
        // times (0, 0.5, 1) is (0, 0.5, 0), hence the expected 128 in green.
        meshes.back()->SetColors(std::vector<Color>(4, Color{0, 0.5f, 1, 1}));
        auto frame = Frame();
        engine::Camera& camera = *engine::Camera::Main();
        auto at = [&](engine::MeshRenderer& quad) {
            Vector3 screen = camera.WorldToScreenPoint(quad.GetTransform().Position());
            return Pixel(*frame, static_cast<int>(screen.x), static_cast<int>(screen.y));
        };
        EXPECT_EQ(at(plain), (Rgba{255, 255, 0, 255})) << shader;
        EXPECT_TRUE(Near(at(tinted), {0, 128, 0, 255})) << shader << " " << at(tinted);
        engine::DestroyImmediate(plain.Owner());
        engine::DestroyImmediate(tinted.Owner());
    }
}

// The rings of a bent, fogged tube that are left out (behind the camera) change no
// pixel: the same tube drawn whole looks the same.
TEST_F(PixelTest, ATubeDrawnRingByRingLooksAsDrawnWhole) {
    const Color background{0.2f, 0.4f, 0.6f, 1};  // whole steps of 1/255: the clear and the fog round alike
    auto& camera = MakeCamera({0, 1, 30}, background);
    engine::Material& curved = Colored(Color::White(), "Unlit/CurvedWorld");
    auto texture = Plain(Grey);
    curved.SetTexture("_MainTex", texture.get());
    curved.SetVector("_QOffset", {-2, 0.5f, 0, 0});
    curved.SetVector("_FogColor", {background.r, background.g, background.b, 1});
    curved.SetVector("_FogRange", {5, 40, 0, 0});
    auto rings = engine::Mesh::OpenCylinder({5, 120, 32, 24, {4, 24}, true});
    engine::Mesh whole;  // the same triangles, without sections
    whole.SetPositions(rings->Positions());
    whole.SetUvs(rings->Uvs());
    whole.SetIndices(rings->Indices());
    auto& tube = engine::SceneObject::Create("Tube").AddComponent<engine::MeshRenderer>();
    tube.SetSharedMaterial(&curved);
    tube.SetMesh(rings.get());
    engine::RenderBatch batch;
    // Collecting by hand shows what the renderer would submit for this camera, so the index range
    // can be checked apart from the pixels.
    tube.Collect(camera, batch);
    ASSERT_EQ(batch.Items().size(), 1u);
    // 24 rings over a length of 120 are 5 units each, so 6 rings lie behind a camera at z = 30. A
    // ring has 32 sides of 2 triangles, 64 triangles of 3 indices, which makes the first index
    // drawn 1152.
    EXPECT_EQ(batch.Items()[0].firstIndex, 6 * 64 * 3);  // the rings before z = 30
    auto byRings = Frame();
    tube.SetMesh(&whole);
    auto drawnWhole = Frame();
    int differ = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) differ += Pixel(*byRings, x, y) == Pixel(*drawnWhole, x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0);
    // Two frames of bare background would also be equal, so the wall must be visible for the
    // comparison to mean anything.
    EXPECT_FALSE(Near(Pixel(*byRings, 3, Height / 2), ToRgba(background), 8)) << "the wall shows";
}

TEST_F(PixelTest, AParticleBurstDrawsSoftDotsFacingTheCamera) {
    auto& camera = MakeCamera({0, 0, -10});
    camera.GetTransform().SetEulerAngles({0, 30, 0});
    auto& effect = engine::SceneObject::Create("Effect").AddComponent<engine::ParticleSystem>();
    effect.SetStartSpeed({0, 0});
    effect.SetStartSize(2.0f);
    effect.SetStartColor(Red);
    effect.SetColorOverLifetime(engine::Gradient());
    // Ten units along the camera's own forward direction is the middle of the screen whichever way
    // it is turned. With a start speed of zero the particles stay there.
    effect.GetTransform().SetPosition(camera.GetTransform().Position() + camera.GetTransform().Forward() * 10.0f);
    effect.Play();
    auto frame = Frame();
    Rgba centre = Pixel(*frame, Width / 2, Height / 2);
    EXPECT_GT(centre.r, 200) << centre;  // the dot's middle is nearly opaque
    Rgba rim = Pixel(*frame, Width / 2 + 15, Height / 2);
    // Fails for a hard-edged dot, whose red would equal the centre's, and for one too small to
    // reach 15 pixels out, whose red would be 0.
    EXPECT_TRUE(rim.r > 0 && rim.r < centre.r) << rim;  // and it fades toward the rim
}

TEST_F(PixelTest, ACameraWithATargetDrawsIntoItAndATextureReadsItBack) {
    auto& camera = MakeCamera({0, 0, -5}, Blue);
    engine::RenderTexture target(64, 32);
    camera.SetTargetTexture(&target);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0f);  // 2 units high: the quad covers the middle half
    // The target shows 2 units in 32 rows, 16 pixels a unit, so the quad covers x 24 to 40 and y 8
    // to 24. The samples near the left corners therefore fall on the clear colour.
    AddQuad("Quad", {0, 0, 0}, Colored(Red), 1.0f);
    auto frame = Frame();
    EXPECT_EQ(Pixel(*frame, Width / 2, Height / 2), (Rgba{0, 0, 0, 255}));  // the screen is not drawn on

    camera.Render();
    // ReadPixels takes its pixels from the active render texture. Passing null afterwards ends
    // that, so later reads do not come from this target.
    engine::RenderTexture::SetActive(&target);
    engine::Texture icon(64, 32);
    icon.ReadPixels({0, 0, 64, 32}, 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    EXPECT_EQ(Pixel(icon, 32, 16), ToRgba(Red));
    EXPECT_EQ(Pixel(icon, 2, 2), ToRgba(Blue));
    EXPECT_EQ(Pixel(icon, 2, 29), ToRgba(Blue));
    // Reading past the edge leaves those pixels alone.
    auto offsetTexture = Plain(Color::White(), 16);
    engine::Texture& offset = *offsetTexture;
    engine::RenderTexture::SetActive(&target);
    // From (56, 24) the 64 x 32 target has just 8 columns and 8 rows left, which fill the lower
    // left 8 x 8 of the texture. Pixel (2, 2) comes from (58, 26); pixel (12, 12) would need (68,
    // 36), which does not exist, and stays white.
    offset.ReadPixels({56, 24, 16, 16}, 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    EXPECT_EQ(Pixel(offset, 2, 2), ToRgba(Blue));
    EXPECT_EQ(Pixel(offset, 12, 12), (Rgba{255, 255, 255, 255}));
}

}  // namespace
