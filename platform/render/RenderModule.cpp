#include "platform/render/RenderModule.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GpuContext.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"

namespace engine {
namespace {

// Returns a reference to the pointer, so the constructor and destructor can set it through this
// function.
RenderModule*& CurrentModule() {
    static RenderModule* current = nullptr;
    return current;
}

// What a screen capture shows without a GPU.
Color ScreenFallbackColor() {
    // The first screen camera in the list that clears to a solid colour decides; with none, the
    // screen counts as black.
    for (Camera* camera : Camera::AllCameras())
        if (!camera->TargetTexture() && camera->ClearFlags() == CameraClearFlags::SolidColor) return camera->BackgroundColor();
    return Color::Black();
}

std::vector<std::uint8_t> FilledPixels(int width, int height, Color color) {
    std::uint32_t packed = PackColor(color);
    // Negative sizes count as 0 and give an empty result. The product is formed in size_t, so
    // large images do not overflow int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c) pixels[i + c] = static_cast<std::uint8_t>(packed >> (8 * c));
    return pixels;
}

// Writes down everything a frame's picture is made of, so that two frames with the same
// record draw the same pixels. Objects are named by id (a new object at a freed address
// is another), and their contents by revision or by value, byte for byte; places in the
// world (vertices, model and camera matrices) go into a list of their own that is
// compared within float rounding (PlacesMatch).
class FrameInputs {
public:
    FrameInputs(std::vector<std::uint8_t>& bytes, std::vector<float>& places, std::vector<const Material*>& materials)
        : _bytes(bytes), _places(places), _materials(materials) {
        _bytes.clear();
        _places.clear();
        _materials.clear();
    }

    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    void Bytes(const void* data, std::size_t size) {
        const auto* first = static_cast<const std::uint8_t*>(data);
        _bytes.insert(_bytes.end(), first, first + size);
    }
    void Id(const Object* object) { Add(object ? object->Id() : ObjectId{}); }
    void Place(const float* values, std::size_t count) { _places.insert(_places.end(), values, values + count); }
    void Place(const Matrix4& matrix) { Place(&matrix[0][0], 16); }

    void AddTexture(const Texture* texture) {
        Id(texture);
        if (!texture) return;
        Add(texture->Revision());
        Add(texture->Width());
        Add(texture->Height());
        Add(texture->Wrap());
        Add(texture->Filter());
        Add(texture->MipMaps());
        Add(texture->Anisotropy());
    }

    void AddMaterial(const Material& material) {
        Id(&material);
        // Within a frame a material is the same wherever it draws: its values once.
        if (std::find(_materials.begin(), _materials.end(), &material) != _materials.end()) return;
        _materials.push_back(&material);
        const Shader& shader = material.GetShader();
        Add(&shader);
        for (const ShaderProperty& property : shader.Properties()) {
            switch (property.kind) {
                case ShaderPropertyKind::Texture: AddTexture(material.GetTexture(property.name)); break;
                case ShaderPropertyKind::Vector: Add(material.GetVector(property.name)); break;
                case ShaderPropertyKind::Float: Add(material.GetFloat(property.name)); break;
            }
        }
    }

    void AddCamera(const Camera& camera, const RenderBatch& batch) {
        Add(camera.PixelWidth());
        Add(camera.PixelHeight());
        Add(camera.ClearFlags());
        Add(camera.BackgroundColor());
        Place(camera.DrawnWorldToCameraMatrix());
        Add(camera.ProjectionMatrix());
        Add(batch.Items().size());
        for (const DrawItem& item : batch.Items()) {
            AddMaterial(*item.material);
            AddTexture(item.texture);
            Id(item.mesh);
            if (item.mesh) Add(item.mesh->Revision());
            Add(item.firstIndex);
            Add(item.indexCount);
            Place(item.model);
        }
        Add(batch.Vertices().size());
        for (const RenderVertex& vertex : batch.Vertices()) {
            Place(&vertex.position.x, 3);
            Add(vertex.uv);
            Add(vertex.color);
        }
        Bytes(batch.Indices().data(), batch.Indices().size() * sizeof(std::uint32_t));
    }

    // The widgets' list by its version (ScreenUi.h), and the textures its commands sample,
    // whose pixels may change under an unchanged list.
    void AddWidgets(const ImDrawList& list, std::uint64_t version) {
        Add(&list);
        Add(version);
        for (const ImDrawCmd& command : list.CmdBuffer) AddTexture(static_cast<const Texture*>(command.TextureId));
    }

    void AddDrawList(const ImDrawList& list) {
        Add(list.CmdBuffer.Size);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            Add(command.ClipRect);
            AddTexture(static_cast<const Texture*>(command.TextureId));
            Add(command.VtxOffset);
            Add(command.IdxOffset);
            Add(command.ElemCount);
            Add(command.UserCallback);
        }
        Add(list.VtxBuffer.Size);
        Bytes(list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        Add(list.IdxBuffer.Size);
        Bytes(list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    }

private:
    std::vector<std::uint8_t>& _bytes;
    std::vector<float>& _places;
    std::vector<const Material*>& _materials;
};

// Whether two frames' places are the same but for float rounding: the same position
// worked out again through a different chain of transforms differs in its last bits
// (moving nothing by a ten-thousandth of a pixel). A real movement, however slow, shows:
// it is measured against the last drawn frame, not the one before.
bool PlacesMatch(const std::vector<float>& now, const std::vector<float>& drawn) {
    if (now.size() != drawn.size()) return false;
    constexpr float Rounding = 1e-5f;  // of the value's size, and at least of a unit
    for (std::size_t i = 0; i < now.size(); ++i) {
        const float a = now[i], b = drawn[i];
        if (a == b) continue;
        const float scale = std::max({1.0f, std::fabs(a), std::fabs(b)});
        if (!(std::fabs(a - b) <= Rounding * scale)) return false;  // NaN: not the same
    }
    return true;
}

}  // namespace

RenderModule::RenderModule(std::unique_ptr<GlRenderer> renderer) : _renderer(std::move(renderer)) {
    // Checked before anything is changed, so a failed second install leaves the first module in
    // place.
    if (CurrentModule()) throw InvalidOperationError("The render module is installed already.");
    CurrentModule() = this;
    // Capture requests and the active texture are static state that outlasts a module; a new one
    // must not inherit them.
    ScreenCapture::Reset();
    RenderTexture::SetActive(nullptr);
}

RenderModule::~RenderModule() {
    _renderer.reset();
    // From here on, a render texture that is destroyed finds no module and skips its release.
    if (CurrentModule() == this) CurrentModule() = nullptr;
}

RenderModule* RenderModule::Current() { return CurrentModule(); }

std::string RenderModule::Description() const { return _renderer ? _renderer->Description() : "none"; }

RenderModule& InstallRendering(Engine& engine) {
    return engine.AddModule(std::make_unique<RenderModule>(engine.GetBackend().CreateRenderer()));
}

// ---- Frame steps

void RenderModule::Draw() {
    _frameUi = _screenUi;
    _screenUi = ScreenUi{};
    _showsLastFrame = false;
    Camera::AllCameras(_cameras);
    if (!_renderer) {
        _stats = RenderStats{};
        for (Camera* camera : _cameras)
            if (RenderTexture* target = camera->TargetTexture(); target && camera->ClearFlags() == CameraClearFlags::SolidColor)
                target->SetFallbackColor(camera->BackgroundColor());
        return;
    }
    if (_batches.size() < _cameras.size()) _batches.resize(_cameras.size());
    // Nothing that runs while the cameras collect or draw can enable or destroy one: the list holds.
    for (std::size_t i = 0; i < _cameras.size(); ++i) Collect(*_cameras[i], _batches[i]);
    if (SameAsLastDrawn()) {
        _showsLastFrame = true;
        return;
    }
    DrawCollected();
    std::swap(_inputs, _drawnInputs);
    std::swap(_places, _drawnPlaces);
    _redraw = false;
}

// Whether this frame would draw what the screen shows already.
bool RenderModule::SameAsLastDrawn() {
    bool mustDraw = _redraw || ScreenCapture::PendingCount() > 0 || GpuContext::Lost();
    // What a camera draws into a texture may show on the screen through any material.
    for (const Camera* camera : _cameras) mustDraw = mustDraw || camera->TargetTexture() != nullptr;
    FrameInputs inputs(_inputs, _places, _recordedMaterials);
    inputs.Add(Screen::Width());
    inputs.Add(Screen::Height());
    inputs.Add(GpuContext::Generation());
    inputs.Add(_cameras.size());
    for (std::size_t i = 0; i < _cameras.size(); ++i) inputs.AddCamera(*_cameras[i], _batches[i]);
    inputs.Add(_frameUi.widgets != nullptr);
    if (_frameUi.widgets) inputs.AddWidgets(*_frameUi.widgets, _frameUi.widgetsVersion);
    inputs.Add(_frameUi.overlay != nullptr);
    if (const ImDrawData* overlay = _frameUi.overlay) {
        inputs.Add(overlay->DisplayPos);
        inputs.Add(overlay->DisplaySize);
        inputs.Add(overlay->CmdListsCount);
        for (int i = 0; i < overlay->CmdListsCount; ++i) inputs.AddDrawList(*overlay->CmdLists[i]);
    }
    return !mustDraw && _inputs == _drawnInputs && PlacesMatch(_places, _drawnPlaces);
}

void RenderModule::DrawCollected() {
    _stats = RenderStats{};
    _renderer->BeginFrame({Screen::Width(), Screen::Height()});
    bool screenCamera = false;
    for (Camera* camera : _cameras) screenCamera = screenCamera || !camera->TargetTexture();
    if (!screenCamera) _renderer->ClearScreen(Color::Black());
    for (std::size_t i = 0; i < _cameras.size(); ++i) DrawCamera(*_cameras[i], _batches[i]);

    if (_frameUi.widgets) _renderer->DrawUi(*_frameUi.widgets, _stats);
    if (_frameUi.overlay) _renderer->DrawOverlay(*_frameUi.overlay, _stats);
}

void RenderModule::Collect(Camera& camera, RenderBatch& batch) {
    batch.Clear();
    detail::RenderRegistry::Get().renderers.ForEach([&](Renderer& renderer) {
        if (camera.Sees(renderer.Owner().Layer())) renderer.Collect(camera, batch);
    });
    batch.Sort();
}

void RenderModule::DrawCamera(Camera& camera, RenderBatch& batch) { _renderer->DrawCamera(camera, batch, _stats); }

void RenderModule::RenderCamera(Camera& camera) {
    if (!_renderer) {
        if (RenderTexture* target = camera.TargetTexture(); target && camera.ClearFlags() == CameraClearFlags::SolidColor)
            target->SetFallbackColor(camera.BackgroundColor());
        return;
    }
    _redraw = true;  // what it draws may show on the screen
    _renderer->BeginFrame({Screen::Width(), Screen::Height()});
    RenderStats kept = _stats;
    Collect(camera, _batch);
    DrawCamera(camera, _batch);
    _stats = kept;
}

void RenderModule::EndFrame() {
    for (const std::string& path : ScreenCapture::TakeRequests()) {
        int width = Screen::Width(), height = Screen::Height();
        ScreenCapture::WritePng(path, width, height, ReadPixels(nullptr, 0, 0, width, height));
    }
    _frameUi = ScreenUi{};
    if (_renderer) _renderer->FreeUnused();
}

void RenderModule::Shutdown() {
    ScreenCapture::Reset();
    _frameUi = ScreenUi{};
}

std::vector<std::uint8_t> RenderModule::ReadPixels(const RenderTexture* source, int x, int y, int width, int height) {
    if (_renderer && !source && _showsLastFrame) {
        // The frame was not drawn: the screen shows the last one, the buffer being read
        // need not hold it. Drawn now, it is presented as usual.
        DrawCollected();
        std::swap(_inputs, _drawnInputs);
    std::swap(_places, _drawnPlaces);
        _showsLastFrame = false;
    }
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
