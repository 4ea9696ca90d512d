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

#include <array>

#include "platform/core/Rect.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    static void DescribeFields(FieldList<RectTransform>& f);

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
    // The same for the frame's layout pass, which already knows the parent rectangle.
    void ApplyLayoutWithin(const Rect& parentRect);

protected:
    void OnTransformChanged() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void PlaceWithin(const Rect& parentRect);
    void LayoutChildren();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchoredPosition{0.0f, 0.0f};

    // What the layout last saw, to tell a move (adopted) from a scale or rotation change.
    Vector3 _knownLocal{0.0f};
    const Transform* _knownParent = nullptr;
    bool _placing = false;
};

}  // namespace engine
