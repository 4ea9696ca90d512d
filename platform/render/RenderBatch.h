#pragma once
// RenderBatch: what one camera draws in one frame, collected from the renderers and put
// in drawing order (Renderer.h) by Sort(). Meshes are drawn from their own buffers with
// their object's matrix; sprites and particles write their corners here, in world space.
// Kept by the render module and reused from frame to frame.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Material;
class Mesh;
class Renderer;
class Texture;

struct RenderVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};
    std::uint32_t color = 0xFFFFFFFFu;  // 8-bit r, g, b, a in memory order
};

std::uint32_t PackColor(Color color);

struct DrawItem {
    const Renderer* renderer = nullptr;
    const Material* material = nullptr;
    const Texture* texture = nullptr;  // instead of the material's _MainTex (a sprite's image)
    const Mesh* mesh = nullptr;        // null: the batch's own vertices
    int firstIndex = 0;                // into the mesh's indices, or the batch's own Indices()
    int indexCount = 0;
    Matrix4 model{1.0f};
    int queue = 2000;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float distance = 0.0f;  // ahead of the camera
    std::uint32_t sequence = 0;
    bool Transparent() const;
};

class RenderBatch {
public:
    void Clear();
    // A mesh with one material, `distance` ahead of the camera: `indexCount` of its
    // indices from `firstIndex` on.
    void AddMesh(const Renderer& renderer, const Mesh& mesh, const Material& material, const Matrix4& model, float distance,
                 int firstIndex, int indexCount);
    // Room for `quads` quads of the batch's own; write their corners with Corner and
    // finish with EndQuads, which adds the draw item.
    void BeginQuads(int quads);
    void Corner(Vector3 position, Vector2 uv, std::uint32_t color);
    DrawItem& EndQuads(const Renderer& renderer, const Material& material, const Texture* texture, float distance);

    void Sort();

    const std::vector<DrawItem>& Items() const { return _items; }
    const std::vector<RenderVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

private:
    DrawItem& Add(const Renderer& renderer, const Material& material, float distance);

    std::vector<DrawItem> _items;
    std::vector<RenderVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::size_t _quadFirstVertex = 0;
    std::size_t _quadFirstIndex = 0;
};

}  // namespace engine
