#include "platform/render/RenderModule.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneObject.h"

namespace engine {
namespace {

RenderModule*& CurrentModule() {
    static RenderModule* current = nullptr;
    return current;
}

// What a screen capture shows without a GPU.
Color ScreenFallbackColor() {
    for (Camera* camera : Camera::AllCameras())
        if (!camera->TargetTexture() && camera->ClearFlags() == CameraClearFlags::SolidColor) return camera->BackgroundColor();
    return Color::Black();
}

std::vector<std::uint8_t> FilledPixels(int width, int height, Color color) {
    std::uint32_t packed = PackColor(color);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c) pixels[i + c] = static_cast<std::uint8_t>(packed >> (8 * c));
    return pixels;
}

}  // namespace

RenderModule::RenderModule(std::unique_ptr<GlRenderer> renderer) : _renderer(std::move(renderer)) {
    if (CurrentModule()) throw InvalidOperationError("The render module is installed already.");
    CurrentModule() = this;
    ScreenCapture::Reset();
    RenderTexture::SetActive(nullptr);
}

RenderModule::~RenderModule() {
    _renderer.reset();
    if (CurrentModule() == this) CurrentModule() = nullptr;
}

RenderModule* RenderModule::Current() { return CurrentModule(); }

std::string RenderModule::Description() const { return _renderer ? _renderer->Description() : "none"; }

RenderModule& InstallRendering(Engine& engine) {
    return engine.AddModule(std::make_unique<RenderModule>(engine.GetBackend().CreateRenderer()));
}

// ---- Frame steps

void RenderModule::Draw() {
    _stats = RenderStats{};
    const ScreenUi screenUi = _screenUi;
    _screenUi = ScreenUi{};
    Camera::AllCameras(_cameras);
    if (!_renderer) {
        for (Camera* camera : _cameras) DrawCamera(*camera);
        return;
    }
    _renderer->BeginFrame({Screen::Width(), Screen::Height()});
    bool screenCamera = false;
    for (Camera* camera : _cameras) screenCamera = screenCamera || !camera->TargetTexture();
    if (!screenCamera) _renderer->ClearScreen(Color::Black());
    // Nothing that runs while the cameras draw can enable or destroy one: the list holds.
    for (Camera* camera : _cameras) DrawCamera(*camera);

    if (screenUi.widgets) _renderer->DrawUi(*screenUi.widgets, _stats);
    if (screenUi.overlay) _renderer->DrawOverlay(*screenUi.overlay, _stats);
}

void RenderModule::DrawCamera(Camera& camera) {
    if (!_renderer) {
        if (RenderTexture* target = camera.TargetTexture(); target && camera.ClearFlags() == CameraClearFlags::SolidColor)
            target->SetFallbackColor(camera.BackgroundColor());
        return;
    }
    _batch.Clear();
    detail::RenderRegistry::Get().renderers.ForEach([&](Renderer& renderer) {
        if (camera.Sees(renderer.Owner().Layer())) renderer.Collect(camera, _batch);
    });
    _batch.Sort();
    _renderer->DrawCamera(camera, _batch, _stats);
}

void RenderModule::RenderCamera(Camera& camera) {
    if (_renderer) _renderer->BeginFrame({Screen::Width(), Screen::Height()});
    RenderStats kept = _stats;
    DrawCamera(camera);
    _stats = kept;
}

void RenderModule::EndFrame() {
    for (const std::string& path : ScreenCapture::TakeRequests()) {
        int width = Screen::Width(), height = Screen::Height();
        ScreenCapture::WritePng(path, width, height, ReadPixels(nullptr, 0, 0, width, height));
    }
    if (_renderer) _renderer->FreeUnused();
}

void RenderModule::Shutdown() { ScreenCapture::Reset(); }

std::vector<std::uint8_t> RenderModule::ReadPixels(const RenderTexture* source, int x, int y, int width, int height) {
    if (_renderer) return _renderer->ReadPixels(source, x, y, width, height);
    return FilledPixels(width, height, source ? source->FallbackColor() : ScreenFallbackColor());
}

void RenderModule::WaitForGpu() {
    if (_renderer) _renderer->Finish();
}

void RenderModule::Release(const RenderTexture& texture) {
    if (_renderer) _renderer->Release(texture);
}

}  // namespace engine
