#include "tools/SpriteRenderReSizer.h"

#include "platform/core/Errors.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(SpriteRenderReSizer, "SpriteRenderReSizer");

void SpriteRenderReSizer::OnCreate() {
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!_spriteRenderer)
        throw engine::MissingReferenceError("SpriteRenderReSizer on '" + Name() + "' needs a SpriteRenderer on the same object.");
    _lastSprite = _spriteRenderer->GetSprite();
    Resize();
}

void SpriteRenderReSizer::OnUpdate() {
    // Without its renderer (reported on creation) there is nothing to size.
    engine::SpriteRenderer* renderer = _spriteRenderer.Get();
    if (!renderer) return;
    // Compared through the handle: a destroyed image reads empty, so an image made at the
    // address of a destroyed one still counts as new.
    engine::Sprite* current = renderer->GetSprite();
    if (current == _lastSprite.Get()) return;
    Resize();
    _lastSprite = current;
}

void SpriteRenderReSizer::Resize() {
    const engine::Sprite* sprite = _spriteRenderer->GetSprite();
    if (!sprite) return;
    const engine::Vector2 size = sprite->WorldSize();
    GetTransform().SetLocalScale({_worldRelSize.x / size.x, _worldRelSize.y / size.y, 1.0f});
}
