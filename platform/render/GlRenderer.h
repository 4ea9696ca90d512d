#pragma once
// GlRenderer: the OpenGL side of the render module. It needs a current OpenGL 3.3 core
// (or OpenGL ES 3.0) context, which the window backend makes, and keeps the GPU copies of
// textures, meshes, render textures and the compiled shaders. Only the render module
// uses it. When the context was lost and a new one took its place (platform/render/
// GpuContext.h), the next frame makes all of them again; while it is lost, drawing does
// nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct ImDrawList;
struct ImDrawData;

namespace engine {

class Camera;
class RenderBatch;
class RenderTexture;
struct RenderStats;

class GlRenderer {
public:
    // Throws EngineError when the context lacks what the renderer needs.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    std::string Description() const;
    // Whether BeginFrame asks the GPU for errors: in debug builds, and where the
    // environment has TUBE_RUNNER_GL_CHECKS=1 (the tests).
    static bool ChecksErrors();

    void BeginFrame(Vector2Int screenSize);
    // Clears the screen (when no camera draws to it).
    void ClearScreen(Color color);
    // Draws a camera's batch (already in order) into its target texture or the screen.
    void DrawCamera(const Camera& camera, const RenderBatch& batch, RenderStats& stats);
    // The UI draw list: screen pixels, y up, engine textures (v = 0 at the bottom).
    void DrawUi(const ImDrawList& list, RenderStats& stats);
    // Dear ImGui's own draw data: y down, ImGui's texture coordinates (v = 0 at the top).
    void DrawOverlay(const ImDrawData& data, RenderStats& stats);

    std::vector<std::uint8_t> ReadPixels(const RenderTexture* source, int x, int y, int width, int height);
    void Release(const RenderTexture& texture);
    void Finish();
    // Frees the GPU copies of textures, meshes and render textures that were destroyed.
    void FreeUnused();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine
