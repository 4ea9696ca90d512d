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
//
// A frame whose every input is the same as the last drawn one's (the cameras, everything
// they collect with its materials, meshes and textures, the screen UI, the screen's size;
// places in the world within float rounding) is not drawn again: the screen still shows it, and the backend does not present it
// (ShowsLastFrame). An idle menu then costs next to nothing. A screen capture or a read of
// the screen draws it after all, and so does anything that may have changed pixels
// behind the renderer's back (a camera drawn into a texture, the window uncovered).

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
class Material;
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

    // What the last frame drew (all cameras, the UI and the overlay); for a frame that was
    // the same as the one before, what that one drew.
    const RenderStats& LastFrameStats() const { return _stats; }

    // Whether this frame was not drawn, being the same as the last one on the screen.
    bool ShowsLastFrame() const { return _showsLastFrame; }
    // The next frame is drawn whatever it holds (the window's pixels were lost, say).
    void RedrawNextFrame() { _redraw = true; }

private:
    void DrawCamera(Camera& camera, RenderBatch& batch);
    void Collect(Camera& camera, RenderBatch& batch);
    void DrawCollected();
    bool SameAsLastDrawn();

    std::unique_ptr<GlRenderer> _renderer;
    std::vector<Camera*> _cameras;  // reused from frame to frame, like the batches
    std::vector<RenderBatch> _batches;  // one per camera, collected before anything draws
    RenderBatch _batch;                 // Camera::Render's
    RenderStats _stats;
    ScreenUi _screenUi;
    ScreenUi _frameUi;  // this frame's, until its end: a skipped frame may yet be drawn
    // What the last drawn frame was made of, and this frame's (RenderModule.cpp's FrameInputs).
    std::vector<std::uint8_t> _drawnInputs, _inputs;
    std::vector<float> _drawnPlaces, _places;
    std::vector<const Material*> _recordedMaterials;  // this frame's, each recorded once
    bool _redraw = true;
    bool _showsLastFrame = false;
};

// Adds the rendering module to an engine: with the GPU of a window backend, without one
// on a headless backend. Add it after the UI module.
RenderModule& InstallRendering(Engine& engine);

}  // namespace engine
