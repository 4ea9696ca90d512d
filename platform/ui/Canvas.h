#pragma once
// Canvas: the root of a screen of widgets. A screen canvas covers the screen less its
// unsafe edges (a notch, rounded corners: SafeArea; the whole screen where there are
// none): its RectTransform sits at that area's corner, sized to it divided by the scale
// factor and scaled by it, so that its widgets are laid out in canvas units (reference
// pixels, see CanvasScaler) and their world positions are screen pixels, origin
// bottom-left, y up. A widget can therefore be placed at a camera's screen projection of
// a world point with SetPosition. A plain image that covers the whole canvas is drawn to
// the screen's edges (Image).
//
// Canvases draw in the order of their sorting order, lower first; canvases of one
// sorting order in the order they were enabled. Inside a canvas the hierarchy decides:
// parents below their children, later siblings on top. A canvas inside another one is
// only a group of the outer one's widgets. A screen canvas belongs on a root object (or
// under parents that sit untransformed at the origin) with a RectTransform.

#include <cstdint>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

namespace engine {

class RectTransform;
class CanvasScaler;

class Canvas : public Behaviour {
public:
    static void DescribeFields(FieldList<Canvas>& f);

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Canvas units to screen pixels: from a CanvasScaler on the same object, else 1.
    float ScaleFactor() const;
    RectTransform* GetRectTransform() const;
    // True when no active canvas encloses this one: it covers the screen itself.
    bool IsRootCanvas() const;
    // Sizes and places the canvas rectangle over the screen (the UI does it every frame).
    void FitToScreen();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The CanvasScaler on this object, looked up again only when its components change.
    const CanvasScaler* Scaler() const;

    int _sortingOrder = 0;
    mutable const CanvasScaler* _scaler = nullptr;
    mutable std::uint32_t _scalerVersion = ~0u;  // the object's ComponentsVersion when looked up
};

}  // namespace engine
