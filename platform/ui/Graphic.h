#pragma once
// Graphic: the base of the widgets that draw (Image, Text). It has a colour (alpha
// included) and can be a target of pointer hits. A graphic draws and takes hits while it
// is active and enabled inside an active canvas; its rectangle is its RectTransform's.
//
// A graphic keeps what it drew (its UiPiece, in screen pixels) and builds it again only
// when something it draws from has changed: a setter of its own (each one marks what it
// changes), its transform or one above it (Transform::WorldChangeCount: moves, scales,
// the canvas's scale factor; a matrix set again to what it was builds nothing), its
// rectangle, the sprite it shows, the screen's size or safe area. A new alpha of the
// canvas groups above it, or a new colour, repaints the kept vertices without building
// them again.

#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/ui/UiDrawList.h"

namespace engine {

class RectTransform;

// What a frame's drawing tells every widget: numbers that change whenever rectangles may
// have changed (a layout field, a parent, a grid, an object shown or hidden) and with the
// screen's size and safe area.
struct UiDrawContext {
    std::uint64_t layoutEpoch = 0;
    std::uint64_t screenEpoch = 0;
};

class Graphic : public Behaviour {
public:
    template <class T>
    static void DescribeFields(FieldList<T>& f) {
        f.Add("color", &Graphic::_color);
        f.Add("raycastTarget", &Graphic::_raycastTarget);
    }

    const Color& GetColor() const { return _color; }
    void SetColor(Color color) {
        if (color == _color) return;
        _color = color;
        _colorChanged = true;
    }
    // Whether the pointer hits this widget (and so reaches the click handlers above it).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    RectTransform* GetRectTransform() const;

    // What this widget draws now at `groupAlpha` (the product of the canvas groups above
    // it), built again or repainted first where something changed; `changed` tells
    // whether it was. Null without a RectTransform. Valid until the widget changes.
    const UiPiece* Piece(float groupAlpha, const UiDrawContext& context, bool& changed);
    // The piece as the last Piece call left it (after one).
    const UiPiece& KeptPiece() const;

    ~Graphic() override;

protected:
    Graphic();
    void OnCreate() override;
    // Places the widget from its layout fields, so that a freshly loaded or cloned widget
    // is in place before anything reads it.
    void OnEnable() override;

    // Something the widget's shape is made from has changed: built again before it draws.
    void MarkShapeChanged() { _shapeChanged = true; }
    // Builds the piece for the widget's rectangle `rect` placed by `toScreen` (its
    // transform's local-to-world matrix), in `color` (its colour times its groups' alpha).
    virtual void Build(UiPiece& piece, const Rect& rect, const Matrix4& toScreen, Color color) = 0;
    // Whether something the widget draws from outside its fields (a sprite, a laid-out
    // text) is other than what `built` was built from.
    virtual bool SourcesChanged(const UiPiece& built) const {
        (void)built;
        return false;
    }

    Color _color = Color::White();
    bool _raycastTarget = true;

private:
    // The piece and what it was built from, beyond the widget's own fields; made when the
    // widget is first drawn (headless, never).
    struct Kept;
    bool _shapeChanged = true;  // beside the flag above: no room taken
    bool _colorChanged = true;
    std::unique_ptr<Kept> _kept;
};

}  // namespace engine
