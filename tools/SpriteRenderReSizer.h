#pragma once
// SpriteRenderReSizer: scales its object so that the sprite renderer on it shows
// `_worldRelSize` world units whatever the image's pixel size. It sizes on creation and
// again in the first frame after the renderer's image changes; a renderer without an
// image keeps its scale.

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

class SpriteRenderReSizer : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<SpriteRenderReSizer>& f) {
        f.Add("_worldRelSize", &SpriteRenderReSizer::_worldRelSize);
    }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Resize();

    engine::Vector2 _worldRelSize{1.0f, 1.0f};
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Sprite> _lastSprite;
};
