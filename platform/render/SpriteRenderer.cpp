/*
 * Turns a sprite into one textured, tinted quad for the batch. Collect works out the corners
 * around the pivot and their texture coordinates in local space, applies the flips there, and then
 * moves the corners into the world. The camera serves just to measure the sorting distance.
 */
#include "platform/render/SpriteRenderer.h"

#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/RenderBatch.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer, "SpriteRenderer");

void SpriteRenderer::DescribeFields(FieldList<SpriteRenderer>& f) {
    Renderer::DescribeFields(f);
    f.Add("sprite", &SpriteRenderer::_sprite);
    f.Add("color", &SpriteRenderer::_color);
    f.Add("flipX", &SpriteRenderer::_flipX);
    f.Add("flipY", &SpriteRenderer::_flipY);
    f.Add("material", &SpriteRenderer::_material);
}

void SpriteRenderer::Collect(const Camera& camera, RenderBatch& batch) const {
    const Sprite* sprite = _sprite.Get();
    const Texture* texture = sprite ? sprite->GetTexture() : nullptr;
    // Leaving here on an empty texture also keeps the divisions below from dividing by zero.
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return;

    const PixelRect& rect = sprite->Rect();
    Vector2 size = sprite->WorldSize();
    // The pivot lands on the local origin: a 4 x 2 sprite with pivot (0.25, 0.5) spans (-1, -1) to
    // (3, 1).
    Vector2 low = -sprite->Pivot() * size;
    Vector2 high = low + size;
    Vector2 uvLow(rect.x / static_cast<float>(texture->Width()), rect.y / static_cast<float>(texture->Height()));
    Vector2 uvHigh((rect.x + rect.width) / static_cast<float>(texture->Width()),
                   (rect.y + rect.height) / static_cast<float>(texture->Height()));
    // A flip mirrors the rectangle about the pivot; its left edge then shows the image's right.
    if (_flipX) {
        // An x span of -1 to 3 becomes -3 to 1. Low stays below high, so the corner order is
        // unchanged and swapping the u coordinates does the mirroring.
        low.x = -std::exchange(high.x, -low.x);
        std::swap(uvLow.x, uvHigh.x);
    }
    if (_flipY) {
        low.y = -std::exchange(high.y, -low.y);
        std::swap(uvLow.y, uvHigh.y);
    }

    const Transform& transform = GetTransform();
    auto world = [&](float x, float y) { return transform.TransformPoint(Vector3(x, y, 0.0f)); };
    std::uint32_t color = PackColor(_color);
    // The four corners run around the rectangle from low-low, and each must keep its matching
    // texture coordinate.
    batch.BeginQuads(1);
    batch.Corner(world(low.x, low.y), uvLow, color);
    batch.Corner(world(high.x, low.y), {uvHigh.x, uvLow.y}, color);
    batch.Corner(world(high.x, high.y), uvHigh, color);
    batch.Corner(world(low.x, high.y), {uvLow.x, uvHigh.y}, color);
    const Material& material = _material ? *_material : Material::DefaultSprite();
    // Distance is taken at the object's origin, so even a large sprite sorts by its pivot point.
    batch.EndQuads(*this, material, texture, camera.DistanceAhead(transform.Position()));
}

}  // namespace engine
