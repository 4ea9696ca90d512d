// Steady frames on the GPU allocate nothing of ours: the batch, the camera list and the
// GPU copies are reused, and nothing is sent again that did not change.

#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "tests/render/GpuFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/UiScene.h"

namespace {

// Puts several kinds of drawing into one scene (a textured mesh, a sprite, particles, a text and
// an image), lets it settle, then counts allocations while it keeps running unchanged. The order
// matters: setup and warm-up frames come before the count, and the particles are checked after it
// has stopped.
class RenderAllocationTest : public testing_support::GpuTest {};

TEST_F(RenderAllocationTest, SteadyFramesOfASceneAllocateNothing) {
    MakeCamera({0, 0, -1});
    auto texture = Plain({0.2f, 0.6f, 0.9f, 1});
    auto tube = engine::Mesh::OpenCylinder({5, 60, 32, 10, {2, 8}, true});
    engine::Material material("Unlit/CurvedWorld");
    material.SetMainTexture(texture.get());
    auto& wall = engine::SceneObject::Create("Tube").AddComponent<engine::MeshRenderer>();
    wall.SetMesh(tube.get());
    wall.SetSharedMaterial(&material);
    engine::Sprite sprite(engine::Ref<engine::Texture>(texture.get()), {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
    auto& ball = engine::SceneObject::Create("Ball").AddComponent<engine::SpriteRenderer>();
    ball.SetSprite(&sprite);
    ball.GetTransform().SetPosition({0, -3, 6});
    auto& effect = engine::SceneObject::Create("Effect").AddComponent<engine::ParticleSystem>();
    // A life of 100 seconds far outlasts the 35 frames, about 0.6 seconds, so no particle dies of
    // age during the count.
    effect.SetLifetime(100.0f);
    effect.SetStartSpeed({0.1f, 0.2f});
    effect.Play();
    auto& canvas = testing_support::MakeCanvas();
    testing_support::MakeWidget("Score", canvas, {0.5f, 1}, {600, 200}, {0, -150}).AddComponent<engine::Text>().SetText("128");
    testing_support::MakeWidget("Heart", canvas, {0, 1}, {90, 90}, {80, -80}).AddComponent<engine::Image>();
    // The first frames may grow buffers and make copies for the GPU; that one-time work has to be
    // over before counting starts.
    for (int i = 0; i < 5; ++i) GetEngine().RunFrame(1.0 / 60.0);

    testing_support::StartCountingAllocations();
    for (int i = 0; i < 30; ++i) GetEngine().RunFrame(1.0 / 60.0);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    // The particles are still there, so the counted frames really had them to handle.
    EXPECT_EQ(effect.ParticleCount(), 20);
}

}  // namespace
