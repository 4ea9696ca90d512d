#pragma once
// FocusRing: draws the focus of keys and controllers (platform/ui/EventSystem.h) as an
// image framing the focused button. It sits on a child of a canvas's root object and
// shows while the focused button belongs to that canvas, following the button's
// rectangle each frame (its show and hide animations included), `margin` canvas units
// outside it. It keeps itself the canvas's last child, so that it is drawn over every
// panel, and its image should take no pointer hits.
//
// In a scene file: { "type": "FocusRing", "image": { "ref": 7 }, "margin": 14 }

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

namespace engine {

class Image;

class FocusRing : public Behaviour {
public:
    static void DescribeFields(FieldList<FocusRing>& f);

protected:
    void OnLateUpdate() override;

private:
    Ref<Image> _image;
    float _margin = 12.0f;
};

}  // namespace engine
