/*
 * Turns a gradient into a texture, wraps that in a sprite and shows it through the SpriteRenderer
 * on the same object. Creation and SetGradient both go through Rebuild, which throws before
 * building anything when the renderer is absent.
 */
#include "tools/GradientSpriteRenderer.h"

#include <utility>

#include "platform/core/Errors.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "tools/Utils.h"

ENGINE_REGISTER_COMPONENT(GradientSpriteRenderer, "GradientSpriteRenderer");

void GradientSpriteRenderer::SetGradient(engine::Gradient gradient) {
    _gradient = std::move(gradient);
    Rebuild();
}

void GradientSpriteRenderer::Rebuild() {
    engine::SpriteRenderer* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer)
        throw engine::MissingReferenceError("GradientSpriteRenderer on '" + Name() + "' needs a SpriteRenderer on the same object.");

    std::unique_ptr<engine::Texture> texture = MyGame::Utils::CreateTexture(_gradient);
    // Measured before the next line moves the texture into the sprite, which leaves this pointer
    // null.
    const engine::PixelRect whole{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    auto sprite = std::make_unique<engine::Sprite>(std::move(texture), whole, _pivot);
    renderer->SetSprite(sprite.get());
    // The renderer now shows the new sprite; the old one (and its texture) can go.
    _sprite = std::move(sprite);
}
