#include "platform/render/RenderModule.h"

#include <imgui.h>

#include <cfloat>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiModule.h"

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
    std::unique_ptr<GlRenderer> renderer;
    if (!engine.GetBackend().Headless()) renderer = std::make_unique<GlRenderer>();
    return engine.AddModule(std::make_unique<RenderModule>(std::move(renderer)));
}

// ---- Frame steps

void RenderModule::BeginFrame() {
    // The overlay's controls follow the mouse; ImGui counts y down from the top.
    UiModule* ui = UiModule::Current();
    if (ui) ui->SetDrawnByRenderer(_renderer != nullptr);
    ImGuiContext* overlay = ui ? ui->ImGuiContextOfOverlay() : nullptr;
    if (!overlay) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(overlay);
    ImGuiIO& io = ImGui::GetIO();
    Vector2 mouse = Input::MousePosition();
    io.MousePos = Input::MousePresent() ? ImVec2(mouse.x, static_cast<float>(Screen::Height()) - 1.0f - mouse.y)
                                        : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int button = 0; button < 3; ++button) io.MouseDown[button] = Input::MouseButton(button);
    ImGui::SetCurrentContext(previous);
}

void RenderModule::Draw() {
    _stats = RenderStats{};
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

    if (UiModule* ui = UiModule::Current()) {
        if (const ImDrawList* list = ui->DrawList().ImGuiDrawList()) _renderer->DrawUi(*list, _stats);
        if (const ImDrawData* overlay = ui->OverlayDrawData()) _renderer->DrawOverlay(*overlay, _stats);
    }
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
