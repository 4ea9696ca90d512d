#pragma once
// RenderModule: rendering's place in the frame loop (platform/loop/Engine.h).
//
//   Draw        every enabled camera in depth order, each into its target texture or
//               the screen: its renderers collected and drawn in order (Renderer.h);
//               then, on the screen, what was handed over as the frame's screen UI
//               (ScreenUi.h: the widgets, and on top the debug overlay's windows)
//   EndFrame    writes the frame's screen captures (ScreenCapture.h)
//
// A module that hands over the screen UI (the UI module) is added before it, so that its
// Draw runs first. On a backend without a GPU (headless) it draws nothing; screen captures
// and camera renders into textures then only give their background colour.
//
// Textures and meshes are sent to the GPU when first drawn and again after they changed
// (their Revision()); what belonged to destroyed ones is freed at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/EngineModule.h"
#include "platform/render/RenderBatch.h"
#include "platform/render/ScreenUi.h"

namespace engine {

class Camera;
class Engine;
class GlRenderer;
class RenderTexture;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
};

class RenderModule final : public EngineModule {
public:
    // Without a renderer: no GPU.
    explicit RenderModule(std::unique_ptr<GlRenderer> renderer);
    ~RenderModule() override;

    // The installed module of the running engine, or null.
    static RenderModule* Current();
    bool HasGpu() const { return _renderer != nullptr; }
    // A description of the GPU context ("OpenGL 4.5 (Core Profile) Mesa 22.3.6"), or "none".
    std::string Description() const;

    void Draw() override;
    bool DrawsScene() const override { return HasGpu(); }  // without a GPU only the cameras' colours
    void EndFrame() override;
    void Shutdown() override;

    // Whether this frame's Draw puts anything on a screen: a module that builds the
    // screen UI only for a renderer asks this.
    bool DrawsScreen() const { return HasGpu(); }
    // Hands over what this frame draws on top of the cameras; forgotten after its Draw.
    void SubmitScreenUi(const ScreenUi& ui) { _screenUi = ui; }

    // Draws one camera now (Camera::Render).
    void RenderCamera(Camera& camera);
    // 8-bit RGBA pixels of a rectangle of `source` (the screen when null), rows bottom to
    // top. The rectangle is clipped to the source; outside it pixels are transparent black.
    std::vector<std::uint8_t> ReadPixels(const RenderTexture* source, int x, int y, int width, int height);
    // Frees the GPU side of a render texture.
    void Release(const RenderTexture& texture);

    // Returns once the GPU has finished everything asked of it (for timing frames: on the
    // offscreen driver a swap does not wait).
    void WaitForGpu();

    // What the last frame drew (all cameras, the UI and the overlay).
    const RenderStats& LastFrameStats() const { return _stats; }

private:
    void DrawCamera(Camera& camera);

    std::unique_ptr<GlRenderer> _renderer;
    std::vector<Camera*> _cameras;  // reused from frame to frame, like the batch
    RenderBatch _batch;
    RenderStats _stats;
    ScreenUi _screenUi;
};

// Adds the rendering module to an engine: with the GPU of a window backend, without one
// on a headless backend. Add it after the UI module.
RenderModule& InstallRendering(Engine& engine);

}  // namespace engine
