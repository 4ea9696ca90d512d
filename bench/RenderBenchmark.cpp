// Frames drawn with real OpenGL on SDL's offscreen driver (540 x 960, as the game's
// window): 2,000 textured triangles and a UI screen, as one mesh and as 1,000 objects.
// Each frame ends when the GPU has finished it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/WindowBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace {

// Owns the resources that the renderers and the material are given as raw pointers, so it has to
// live as long as frames are run. Each benchmark declares it after the engine, so it is destroyed
// while the engine still exists. Members go in reverse order: the meshes, then the material, then
// the texture the material points to.
struct Scene {
    std::unique_ptr<engine::Texture> texture;
    std::unique_ptr<engine::Material> material;
    std::vector<std::unique_ptr<engine::Mesh>> meshes;
};

std::unique_ptr<engine::Engine> OpenEngine(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    // Has to be set before the WindowBackend is constructed, and replaces any driver already
    // chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowBackend::Settings settings;
    // Without this, frame times could be rounded up to the display's refresh instead of showing
    // the cost of drawing.
    settings.vsync = false;
    try {
        auto engine = std::make_unique<engine::Engine>(std::make_unique<engine::WindowBackend>(settings));
        engine::InstallUi(*engine);
        engine::InstallRendering(*engine);
        return engine;
    } catch (const engine::DisplayError& error) {
        // Marks the benchmark as skipped; the null result tells the caller to return before
        // touching the engine.
        state.SkipWithError(error.what());
        return nullptr;
    }
}

void AddCameraAndTexture(Scene& scene) {
    auto& camera = engine::SceneObject::Create("Camera");
    camera.GetTransform().SetPosition({0, 0, -2});
    camera.AddComponent<engine::Camera>();
    scene.texture = std::make_unique<engine::Texture>(64, 64);
    // Paints a checkerboard of 8-pixel squares: pixel (8, 0) gives 1 + 0, odd, so blue; pixel (8,
    // 8) gives 1 + 1, even, so white.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) scene.texture->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? engine::Color{0.2f, 0.6f, 0.9f, 1} : engine::Color::White());
    scene.texture->Apply();
    scene.material = std::make_unique<engine::Material>("Unlit/CurvedWorld");
    scene.material->SetMainTexture(scene.texture.get());
    scene.material->SetVector("_QOffset", {-4, 1, 0, 0});
}

// Needs AddCameraAndTexture to have run, since the material it hands out is created there.
void AddRenderer(Scene& scene, std::unique_ptr<engine::Mesh> mesh, engine::Vector3 position) {
    auto& object = engine::SceneObject::Create("Mesh");
    object.GetTransform().SetPosition(position);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(mesh.get());
    renderer.SetSharedMaterial(scene.material.get());
    // Ownership moves only after the renderer has taken the raw pointer. The vector may reallocate
    // as it grows, but the meshes themselves stay where they are, so earlier pointers remain
    // valid.
    scene.meshes.push_back(std::move(mesh));
}

// The in-run screen: a score, a coin counter, three hearts and a pause button.
void AddHud() {
    auto& canvas = engine::SceneObject::CreateWith<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::CanvasScaler>();
    canvas.AddComponent<engine::Canvas>();
    auto widget = [&](const char* name, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) -> engine::SceneObject& {
        auto& object = engine::SceneObject::CreateWith<engine::RectTransform>(name, &canvas.GetTransform());
        // The cast holds because CreateWith was asked for a RectTransform on the line above.
        static_cast<engine::RectTransform&>(object.GetTransform()).SetLayout(anchor, anchor, size, position);
        return object;
    };
    auto& score = widget("Score", {0.5f, 1}, {600, 200}, {0, -200}).AddComponent<engine::Text>();
    score.SetText("128");
    score.SetFontSize(160);
    auto& coins = widget("Coins", {1, 1}, {300, 100}, {-200, -80}).AddComponent<engine::Text>();
    coins.SetText("x 2048");
    coins.SetFontSize(70);
    // The hearts sit side by side at x = 80, 180 and 280.
    for (int i = 0; i < 3; ++i) widget("Heart", {0, 1}, {90, 90}, {80.0f + 100.0f * i, -80}).AddComponent<engine::Image>();
    widget("Pause", {0, 0}, {140, 140}, {100, 100}).AddComponent<engine::Image>();
}

// Every frame is drawn: these scenes stand still, and a frame the same as the last one
// would otherwise be neither drawn nor presented.
void RunFrames(benchmark::State& state, engine::Engine& engine) {
    engine::RenderModule& rendering = *engine::RenderModule::Current();
    engine.RunFrame();
    rendering.WaitForGpu();
    for (auto _ : state) {
        rendering.RedrawNextFrame();
        engine.RunFrame();
        rendering.WaitForGpu();
    }
    state.counters["triangles"] = rendering.LastFrameStats().triangles;
    state.counters["draws"] = rendering.LastFrameStats().drawCalls;
}

void TubeMeshAndHud(benchmark::State& state) {
    auto engine = OpenEngine(state);
    if (!engine) return;
    Scene scene;
    AddCameraAndTexture(scene);
    // The same triangle total as the 1,000 quads of ThousandQuadsAndHud, so the two benchmarks
    // contrast one object with many.
    AddRenderer(scene, engine::Mesh::OpenCylinder({5, 60, 50, 20, {4, 12}, true}), {0, 0, 0});  // 2,000 triangles
    AddHud();
    RunFrames(state, *engine);
}
BENCHMARK(TubeMeshAndHud)->Unit(benchmark::kMillisecond);

void ThousandQuadsAndHud(benchmark::State& state) {
    auto engine = OpenEngine(state);
    if (!engine) return;
    Scene scene;
    AddCameraAndTexture(scene);
    // Lays the quads out in 25 columns and 40 rows, half a unit apart, at seven depths from 10 to
    // 16. For i = 26: column 1 and row 1 give x = -5.5 and y = -9.5, and 26 % 7 = 5 gives z = 15.
    for (int i = 0; i < 1000; ++i)
        AddRenderer(scene, engine::Mesh::Quad({0.4f, 0.4f}), {static_cast<float>(i % 25) * 0.5f - 6.0f, static_cast<float>(i / 25 % 40) * 0.5f - 10.0f,
                                                              10.0f + static_cast<float>(i % 7)});
    AddHud();
    RunFrames(state, *engine);
}
BENCHMARK(ThousandQuadsAndHud)->Unit(benchmark::kMillisecond);

// The frame in which the tube first shows a background read from a file: its pixels
// decoded (on a background thread, ahead of it) and its upload, with the smaller copies, in
// the frame. Beside TubeMeshAndHud, the frame without it.
void TubeMeshWithANewBackground(benchmark::State& state) {
    auto engine = OpenEngine(state);
    if (!engine) return;
    Scene scene;
    AddCameraAndTexture(scene);
    AddRenderer(scene, engine::Mesh::OpenCylinder({5, 60, 50, 20, {4, 12}, true}), {0, 0, 0});
    AddHud();
    engine::RenderModule& rendering = *engine::RenderModule::Current();
    // Draws once with the checkerboard, so the timed frames differ from TubeMeshAndHud only by the
    // new background.
    engine->RunFrame();
    rendering.WaitForGpu();
    const std::string file = std::string(TUBE_RUNNER_CONTENT_DIR) + "/resources/background/3.png";
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh texture object in each iteration, since one already drawn would not need its
        // upload again.
        auto background = engine::Texture::FromPngFile(file);
        background->Pixels();  // decoded, as the tube's next background is by its turn
        scene.material->SetMainTexture(background.get());
        state.ResumeTiming();
        engine->RunFrame();
        rendering.WaitForGpu();
        state.PauseTiming();
        // The material gets the checkerboard back before the background is destroyed, so it is not
        // left pointing at a freed texture.
        scene.material->SetMainTexture(scene.texture.get());
        background.reset();
        // The timer has to be running again when the loop asks for its next iteration.
        state.ResumeTiming();
    }
}
BENCHMARK(TubeMeshWithANewBackground)->Unit(benchmark::kMillisecond);

// The baseline for the other benchmarks here: a camera with no mesh and no UI, so what remains is
// the fixed cost of a frame and of waiting for the GPU.
void EmptyFrame(benchmark::State& state) {
    auto engine = OpenEngine(state);
    if (!engine) return;
    engine::SceneObject::Create("Camera").AddComponent<engine::Camera>();
    RunFrames(state, *engine);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
