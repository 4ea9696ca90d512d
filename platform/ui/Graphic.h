#pragma once
// Graphic: the base of the widgets that draw (Image, Text). It has a colour (alpha
// included) and can be a target of pointer hits. A graphic draws and takes hits while it
// is active and enabled inside an active canvas; its rectangle is its RectTransform's.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

namespace engine {

class RectTransform;
class UiDrawList;

class Graphic : public Behaviour {
public:
    template <class T>
    static void DescribeFields(FieldList<T>& f) {
        f.Add("color", &Graphic::_color);
        f.Add("raycastTarget", &Graphic::_raycastTarget);
    }

    const Color& GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Whether the pointer hits this widget (and so reaches the click handlers above it).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    RectTransform* GetRectTransform() const;

    // Adds this widget to the frame's draw list. `toScreen` is its transform's local-to-
    // world matrix, `groupAlpha` the product of the canvas groups above it.
    virtual void Emit(UiDrawList& list, const Matrix4& toScreen, float groupAlpha) = 0;

protected:
    Graphic() = default;
    void OnCreate() override;
    // Places the widget from its layout fields, so that a freshly loaded or cloned widget
    // is in place before anything reads it.
    void OnEnable() override;

    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace engine
