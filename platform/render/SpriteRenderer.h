#pragma once
// SpriteRenderer: draws a sprite in the object's xy plane, facing a camera that looks
// along +z, its pivot at the object's origin, at the sprite's world size (pixels ÷ pixels
// per unit) times the object's scale, tinted by its colour. Flipping mirrors it about the
// pivot. Sprites are transparent: they draw after the opaque objects, by sorting layer,
// sorting order and distance (Renderer.h). Without a material, Sprites/Default.
//
// In content: { "type": "SpriteRenderer", "sprite": { "asset": "skins/ball" },
//               "color": "#ffffff", "flipX": false, "flipY": false,
//               "sortingLayerName": "Default", "sortingOrder": 0 }

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    static void DescribeFields(FieldList<SpriteRenderer>& f);

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = Ref<Sprite>(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    // Its own material, or null for Sprites/Default.
    Material* SharedMaterial() const { return _material.Get(); }
    void SetSharedMaterial(Material* material) { _material = Ref<Material>(material); }

    void Collect(const Camera& camera, RenderBatch& batch) const override;

private:
    Ref<Sprite> _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    Ref<Material> _material;
};

}  // namespace engine
