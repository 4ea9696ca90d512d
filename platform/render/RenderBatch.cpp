/*
 * Gathers draw items and the vertices and indices of quads, then orders the items for drawing.
 * Mesh items only point at their mesh, while quads go through BeginQuads, Corner and EndQuads into
 * two arrays shared by the whole batch, of which each quad item holds an index range. Both paths
 * end in Add, which copies the sort keys into the item, so Sort reads the material again only to
 * group opaque items.
 */
#include "platform/render/RenderBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace engine {

std::uint32_t PackColor(Color color) {
    // Clamping first keeps each channel within its 8 bits; lround takes halves away from zero, so
    // 0.5 gives 127.5 and then 128.
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    return channel(color.r) | (channel(color.g) << 8) | (channel(color.b) << 16) | (channel(color.a) << 24);
}

bool DrawItem::Transparent() const { return queue >= Shader::TransparentFrom; }

void RenderBatch::Clear() {
    _items.clear();
    _vertices.clear();
    _indices.clear();
}

// The reference holds only until the next item is added, which may move the vector's storage.
DrawItem& RenderBatch::Add(const Renderer& renderer, const Material& material, float distance) {
    DrawItem& item = _items.emplace_back();
    item.renderer = &renderer;
    item.material = &material;
    item.queue = material.RenderQueue();
    item.sortingLayer = renderer.SortingLayerValue();
    item.sortingOrder = renderer.SortingOrder();
    item.distance = distance;
    item.sequence = static_cast<std::uint32_t>(_items.size() - 1);
    return item;
}

void RenderBatch::AddMesh(const Renderer& renderer, const Mesh& mesh, const Material& material, const Matrix4& model,
                          float distance, int firstIndex, int indexCount) {
    DrawItem& item = Add(renderer, material, distance);
    item.mesh = &mesh;
    item.model = model;
    item.firstIndex = firstIndex;
    item.indexCount = indexCount;
}

// Remembers where the run starts: Corner counts its quads from here and EndQuads takes its index
// range from here, so runs cannot be nested.
void RenderBatch::BeginQuads(int quads) {
    _quadFirstVertex = _vertices.size();
    _quadFirstIndex = _indices.size();
    _vertices.reserve(_vertices.size() + static_cast<std::size_t>(quads) * 4);
    _indices.reserve(_indices.size() + static_cast<std::size_t>(quads) * 6);
}

void RenderBatch::Corner(Vector3 position, Vector2 uv, std::uint32_t color) {
    _vertices.push_back({position, uv, color});
    // Corners come bottom-left, bottom-right, top-right, top-left of each quad.
    if ((_vertices.size() - _quadFirstVertex) % 4 == 0) {
        // Indices count from the start of the batch's vertices, not of the run: a quad on vertices
        // 8 to 11 adds 8, 9, 10, 8, 10, 11.
        auto first = static_cast<std::uint32_t>(_vertices.size() - 4);
        _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}

DrawItem& RenderBatch::EndQuads(const Renderer& renderer, const Material& material, const Texture* texture, float distance) {
    DrawItem& item = Add(renderer, material, distance);
    item.texture = texture;
    item.firstIndex = static_cast<int>(_quadFirstIndex);
    item.indexCount = static_cast<int>(_indices.size() - _quadFirstIndex);
    return item;
}

void RenderBatch::Sort() {
    std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
        bool aTransparent = a.Transparent(), bTransparent = b.Transparent();
        // Opaque items come before transparent ones.
        if (aTransparent != bTransparent) return bTransparent;
        if (!aTransparent) {
            // Opaque: fewest changes of program and material; the depth buffer sorts.
            if (a.queue != b.queue) return a.queue < b.queue;
            // Ids, not addresses, so that two runs draw in the same order.
            const Shader* aShader = &a.material->GetShader();
            const Shader* bShader = &b.material->GetShader();
            if (aShader != bShader) return aShader->Name() < bShader->Name();
            if (a.material != b.material) return a.material->Id().index < b.material->Id().index;
            return a.sequence < b.sequence;
        }
        // Layer and order outrank distance: order 1 at distance 10 is drawn after order 0 at
        // distance 2.
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.queue != b.queue) return a.queue < b.queue;
        // Farther items first, so that nearer ones blend over them.
        if (a.distance != b.distance) return a.distance > b.distance;
        // std::sort does not keep equal items in place; the sequence makes ties follow the order
        // of adding.
        return a.sequence < b.sequence;
    });
}

}  // namespace engine
