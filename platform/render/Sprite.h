#pragma once
// Sprite: a rectangle of a texture with a pivot, drawn at `pixelsPerUnit` texture pixels
// per world unit. Loading a sprite by path (Resources::Load<Sprite>) gives a sprite of
// the whole PNG with its pivot at the centre, at 100 pixels per unit.

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Ref.h"

namespace engine {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Sprite : public Object {
public:
    Sprite(Ref<Texture> texture, PixelRect rect, Vector2 pivot, float pixelsPerUnit = 100.0f);
    // A sprite of a texture it owns (generated textures such as gradients).
    Sprite(std::unique_ptr<Texture> ownedTexture, PixelRect rect, Vector2 pivot, float pixelsPerUnit = 100.0f);

    Texture* GetTexture() const { return _texture.Get(); }
    const PixelRect& Rect() const { return _rect; }
    // Pivot as a fraction of the rectangle, (0.5, 0.5) = centre.
    Vector2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Size in world units at scale 1.
    Vector2 WorldSize() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }

private:
    std::unique_ptr<Texture> _owned;
    Ref<Texture> _texture;
    PixelRect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
};

}  // namespace engine
