#pragma once
// GradientSpriteRenderer: fills the sprite renderer on its object with a vertical colour
// gradient, bottom to top. The sprite is built on creation and again, at once, whenever
// the gradient is replaced; nothing happens per frame.
//
// The gradient texture is 1 x 10 pixels at 100 pixels per unit, so the sprite is 0.01
// by 0.1 world units before scaling: scenes stretch it with the object's scale (for
// example with a SpriteRenderReSizer). The component owns the sprite it made.

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Gradient.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

class GradientSpriteRenderer : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<GradientSpriteRenderer>& f) {
        f.Add("_gradient", &GradientSpriteRenderer::_gradient);
        f.Add("_pivot", &GradientSpriteRenderer::_pivot);
    }

    const engine::Gradient& Gradient() const { return _gradient; }
    // Stores the gradient and rebuilds the sprite before returning.
    void SetGradient(engine::Gradient gradient);

protected:
    void OnCreate() override { Rebuild(); }

private:
    void Rebuild();

    engine::Gradient _gradient;
    engine::Vector2 _pivot{0.5f, 0.5f};
    std::unique_ptr<engine::Sprite> _sprite;
};
