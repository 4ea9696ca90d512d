#pragma once
// RectTransform: the transform of a UI object, a rectangle placed relative to the
// rectangle of its parent.
//
//   size           = parent size * (anchorMax - anchorMin) + sizeDelta
//   local position = the parent rectangle's point at lerp(anchorMin, anchorMax, pivot)
//                    + anchoredPosition
//
// Anchors are fractions of the parent rectangle ((0, 0) its bottom-left, (1, 1) its
// top-right corner); the pivot is a fraction of this rectangle and is the point that the
// local position places, and about which it scales and rotates. Units are those of the
// canvas (reference pixels); world positions on a screen canvas are screen pixels,
// origin bottom-left, y up. A parent that is not a RectTransform counts as a rectangle
// of size zero at its origin.
//
// The five layout fields are the truth and the local position follows them: the
// setters below move the object (and resize its descendants) at once. Moving the object
// through the Transform (SetPosition, SetLocalPosition, Translate, SetParent keeping
// the world position) moves its anchored position with it; scaling and rotating leave it
// alone. Content loading and cloning write the fields directly; the UI re-applies the
// layout of every canvas each frame before it handles pointers and before it draws, and
// ApplyLayout() does it at once.
//
// Rectangles are kept: one is worked out again only after a layout field or a parent
// has changed somewhere, or a layout pass has begun (which works them out top-down,
// each from its parent's), so that reading one is a load.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Transform.h"

namespace engine {

class CanvasGroup;
class Graphic;
class GridLayoutGroup;

class RectTransform : public Transform {
public:
    RectTransform() : Transform(RectKind{}) { NoteLayoutChange(); }
    ~RectTransform() override { NoteLayoutChange(); }
    static void DescribeFields(FieldList<RectTransform>& f);

    // The transform as a RectTransform, or null when it is a plain one.
    static RectTransform* Of(Transform& transform) {
        return transform.IsRectTransform() ? static_cast<RectTransform*>(&transform) : nullptr;
    }
    static const RectTransform* Of(const Transform& transform) {
        return transform.IsRectTransform() ? static_cast<const RectTransform*>(&transform) : nullptr;
    }

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    // Sets anchors, size and position together, laying out once (and not at all when
    // nothing changes, which keeps layout passes cheap).
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition);

    // The size in canvas units.
    Vector2 Size() const;
    // The rectangle in its own local space: the pivot sits at the origin.
    Rect GetRect() const;
    // World corners, in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    // The bounds of the world corners (screen pixels on a screen canvas).
    Rect WorldRect() const;
    // Whether a world point (z ignored) lies inside the rectangle, rotation and scale included.
    bool ContainsWorldPoint(Vector2 point) const;

    // Sets the local position from the layout fields, here and in every descendant.
    void ApplyLayout();
    // The same within a parent rectangle that the caller knows.
    void ApplyLayoutWithin(const Rect& parentRect);

    // ---- For the UI module's passes (engine-internal)
    // Places this object alone within its parent's rectangle and returns its own.
    Rect LayOutWithin(const Rect& parentRect);
    // Every kept rectangle is to be worked out again (a layout pass begins).
    static void ForgetRects() { ++RectEpoch(); }
    // Grows with every change that may move or resize a rectangle: a layout field set, a
    // grid changed, the transform moved, scaled, turned or given another parent, a
    // rectangle made or destroyed. Content loading and cloning write fields only into
    // objects they make, which counts them. While it stands (and no object gains or loses
    // a component or parent, or is shown or hidden), a layout pass would change nothing.
    static std::uint64_t LayoutChanges() { return LayoutChangeCounter(); }
    static void NoteLayoutChange() { ++LayoutChangeCounter(); }
    // The UI components on this object, in component order, so that the passes need not
    // look through all its components. Valid until a component is added or removed.
    struct UiComponents {
        std::vector<Graphic*> graphics;
        std::vector<CanvasGroup*> groups;
        std::vector<GridLayoutGroup*> grids;
    };
    const UiComponents& UiParts() const;

protected:
    void OnTransformChanged() override;

private:
    Rect ParentRect() const;
    bool InGrid() const;  // whether its parent has a grid, which places it
    Rect RectWithin(const Rect& parentRect) const;
    void KeepRect(const Rect& rect) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void PlaceWithin(const Rect& parentRect);
    void LayoutChildren();
    void SizeChanged();
    static std::uint64_t& RectEpoch();
    static std::uint64_t& LayoutChangeCounter() {
        static std::uint64_t counter = 1;
        return counter;
    }

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchoredPosition{0.0f, 0.0f};

    // What the layout last saw, to tell a move (adopted) from a scale or rotation change.
    Vector3 _knownLocal{0.0f};
    const Transform* _knownParent = nullptr;
    bool _placing = false;

    // The kept rectangle, the epoch it was worked out in (0: never) and the fields it was
    // worked out from (content may write those directly).
    mutable Rect _rect;
    mutable std::uint64_t _rectEpoch = 0;
    mutable Vector2 _rectAnchorMin{0.0f}, _rectAnchorMax{0.0f}, _rectPivot{0.0f}, _rectSizeDelta{0.0f};
    mutable UiComponents _parts;
    mutable std::uint32_t _partsVersion = ~0u;  // the object's components version they were read at
};

}  // namespace engine
