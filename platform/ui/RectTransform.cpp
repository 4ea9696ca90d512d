#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform, "RectTransform");

void RectTransform::DescribeFields(FieldList<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::_anchorMin);
    f.Add("anchorMax", &RectTransform::_anchorMax);
    f.Add("pivot", &RectTransform::_pivot);
    f.Add("sizeDelta", &RectTransform::_sizeDelta);
    f.Add("anchoredPosition", &RectTransform::_anchoredPosition);
}

// ---- Layout fields

void RectTransform::SetAnchorMin(Vector2 anchor) {
    _anchorMin = anchor;
    // Descendants compare only their own fields in GetRect, so without a new epoch they would keep
    // rectangles worked out from this object's old size.
    SizeChanged();
    ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    _anchorMax = anchor;
    SizeChanged();
    ApplyLayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
    SizeChanged();
    ApplyLayout();
}

void RectTransform::SetPivot(Vector2 pivot) {
    _pivot = pivot;
    SizeChanged();
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    _sizeDelta = sizeDelta;
    SizeChanged();
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    _anchoredPosition = position;
    NoteLayoutChange();
    PlaceWithin(ParentRect());
}

void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition) {
    if (anchorMin == _anchorMin && anchorMax == _anchorMax && sizeDelta == _sizeDelta && anchoredPosition == _anchoredPosition)
        return;
    NoteLayoutChange();
    if (anchorMin != _anchorMin || anchorMax != _anchorMax || sizeDelta != _sizeDelta) SizeChanged();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _sizeDelta = sizeDelta;
    _anchoredPosition = anchoredPosition;
    ApplyLayout();
}

// ---- Geometry

std::uint64_t& RectTransform::RectEpoch() {
    // Starts at 1 because a new object's _rectEpoch is 0, which therefore counts as out of date.
    static std::uint64_t epoch = 1;
    return epoch;
}

// A change of size or pivot here changes the rectangles below too: all are worked out again.
void RectTransform::SizeChanged() {
    ++RectEpoch();
    NoteLayoutChange();
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = Parent();
    const RectTransform* rect = parent ? Of(*parent) : nullptr;
    return rect ? rect->GetRect() : Rect{};
}

Rect RectTransform::RectWithin(const Rect& parentRect) const {
    // In a parent of 800 x 600, anchors (0, 0) to (1, 0.5) with a size delta of (-20, 0) give 780
    // x 300; with pivot (0.5, 0) the rectangle then starts at (-390, 0).
    Vector2 size = parentRect.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::Size() const { return GetRect().Size(); }

Rect RectTransform::GetRect() const {
    if (_rectEpoch != RectEpoch() || _rectAnchorMin != _anchorMin || _rectAnchorMax != _anchorMax || _rectPivot != _pivot ||
        _rectSizeDelta != _sizeDelta)
        KeepRect(RectWithin(ParentRect()));
    return _rect;
}

void RectTransform::KeepRect(const Rect& rect) const {
    _rect = rect;
    _rectEpoch = RectEpoch();
    _rectAnchorMin = _anchorMin;
    _rectAnchorMax = _anchorMax;
    _rectPivot = _pivot;
    _rectSizeDelta = _sizeDelta;
}

Rect RectTransform::LayOutWithin(const Rect& parentRect) {
    PlaceWithin(parentRect);
    // The rectangle is kept without asking the parent, so the caller must pass the parent's
    // current one; a wrong one would be served until the epoch or a field changes.
    KeepRect(RectWithin(parentRect));
    return _rect;
}

const RectTransform::UiComponents& RectTransform::UiParts() const {
    const SceneObject& object = Owner();
    // The lists hold plain pointers into the object's components, so they are reused only while
    // its components version is unchanged.
    if (_partsVersion == object.ComponentsVersion()) return _parts;
    _parts.graphics.clear();
    _parts.groups.clear();
    _parts.grids.clear();
    for (const auto& component : object.Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) _parts.graphics.push_back(graphic);
        else if (auto* group = dynamic_cast<CanvasGroup*>(component.get())) _parts.groups.push_back(group);
        else if (auto* grid = dynamic_cast<GridLayoutGroup*>(component.get())) _parts.grids.push_back(grid);
    }
    _partsVersion = object.ComponentsVersion();
    return _parts;
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Rect rect = GetRect();
    Matrix4 toWorld = LocalToWorldMatrix();
    auto corner = [&](float x, float y) { return Vector3(toWorld * Vector4(x, y, 0.0f, 1.0f)); };
    Vector2 min = rect.Min(), max = rect.Max();
    return {corner(min.x, min.y), corner(min.x, max.y), corner(max.x, max.y), corner(max.x, min.y)};
}

Rect RectTransform::WorldRect() const {
    std::array<Vector3, 4> corners = WorldCorners();
    Vector2 min(corners[0]), max(corners[0]);
    for (const Vector3& c : corners) {
        min = glm::min(min, Vector2(c));
        max = glm::max(max, Vector2(c));
    }
    return Rect::MinMax(min, max);
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
    Matrix4 toLocal = WorldToLocalMatrix();
    // A screen point stands for the whole line through it along z: intersect that line with
    // the rectangle's plane (z = 0 in local space), which also handles tilted widgets.
    Vector4 origin = toLocal * Vector4(point, 0.0f, 1.0f);
    // With w = 0 the translation drops out and this is the world z axis as a local direction. If
    // its z is almost 0, the rectangle is seen edge-on and no point counts as inside.
    Vector4 along = toLocal * Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    if (std::abs(along.z) < 1e-9f) return false;
    float t = -origin.z / along.z;
    Vector2 local = Vector2(origin) + Vector2(along) * t;
    return GetRect().Contains(local);
}

// ---- Keeping the local position in step

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // With both anchors at (1, 1), a parent rectangle from (-400, -300) to (400, 300) gives its
    // corner (400, 300), whatever the pivot.
    Vector2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parentRect.Min() + parentRect.Size() * anchor;
}

void RectTransform::PlaceWithin(const Rect& parentRect) {
    Vector3 local = LocalPosition();
    Vector2 placed = AnchorReference(parentRect) + _anchoredPosition;
    if (placed.x != local.x || placed.y != local.y) {
        // The flag makes OnTransformChanged ignore this move, which would otherwise be read back
        // as a new anchored position.
        _placing = true;
        SetLocalPosition(Vector3(placed, local.z));
        _placing = false;
    }
    _knownLocal = LocalPosition();
    _knownParent = Parent();
}

void RectTransform::LayoutChildren() {
    // Only direct RectTransform children are visited. One below a plain Transform has a parent
    // rectangle of size zero, so this object's size does not affect it.
    if (Children().empty()) return;
    Rect rect = GetRect();
    for (Transform* child : Children())
        if (RectTransform* rectChild = Of(*child)) rectChild->ApplyLayoutWithin(rect);
}

void RectTransform::ApplyLayout() { ApplyLayoutWithin(ParentRect()); }

void RectTransform::ApplyLayoutWithin(const Rect& parentRect) {
    PlaceWithin(parentRect);
    LayoutChildren();
}

bool RectTransform::InGrid() const {
    const Transform* parent = Parent();
    const RectTransform* rect = parent ? Of(*parent) : nullptr;
    return rect && !rect->UiParts().grids.empty();
}

void RectTransform::OnTransformChanged() {
    if (_placing) return;
    Vector3 local = LocalPosition();
    bool moved = local != _knownLocal;
    bool reparented = Parent() != _knownParent;
    // Scale and rotation place nothing, and a move is adopted as the anchored position, which
    // a layout pass would place where it is; only a new parent, or a move of a grid's cell
    // (which the grid puts back), is the layout's business.
    if (reparented || (moved && InGrid())) NoteLayoutChange();
    if (reparented) SizeChanged();  // its rectangle, and those below, may have a new size
    Rect parentRect = ParentRect();
    if (moved) {
        _anchoredPosition = Vector2(local) - AnchorReference(parentRect);
        _knownLocal = local;
        _knownParent = Parent();
    } else if (reparented) {
        // Reparented keeping local values: the anchored position stays, as it would for
        // any other local value, and the object moves to its place in the new parent.
        PlaceWithin(parentRect);
    }
    if (reparented) LayoutChildren();  // their parent rectangle may have a new size
}

}  // namespace engine
