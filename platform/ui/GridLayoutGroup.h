#pragma once
// GridLayoutGroup: lays out the active children of its object in a grid of equal cells.
// Cells are `cellSize` large with `spacing` between them, inside the rectangle less the
// padding; they fill from the start corner along the start axis, as many per row as fit
// (Flexible), exactly constraintCount per row (FixedColumnCount) or per column
// (FixedRowCount). The childAlignment places the block of cells in the padded area when
// it is smaller. Each child gets its cell by anchors at the top-left corner, sizeDelta
// = cellSize and the matching anchored position. Inactive children keep no cell.
//
// The UI lays grids out every frame before handling pointers and before drawing;
// LayoutChildren() does it at once.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Text.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
    static void DescribeFields(FieldList<RectOffset>& f) {
        f.Add("left", &RectOffset::left);
        f.Add("right", &RectOffset::right);
        f.Add("top", &RectOffset::top);
        f.Add("bottom", &RectOffset::bottom);
    }
};

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public Behaviour {
public:
    static void DescribeFields(FieldList<GridLayoutGroup>& f);

    const RectOffset& Padding() const { return _padding; }
    void SetPadding(RectOffset padding) {
        _padding = padding;
        Changed();
    }
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) {
        _cellSize = size;
        Changed();
    }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) {
        _spacing = spacing;
        Changed();
    }
    GridCorner StartCorner() const { return _startCorner; }
    void SetStartCorner(GridCorner corner) {
        _startCorner = corner;
        Changed();
    }
    GridAxis StartAxis() const { return _startAxis; }
    void SetStartAxis(GridAxis axis) {
        _startAxis = axis;
        Changed();
    }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) {
        _childAlignment = alignment;
        Changed();
    }
    GridConstraint Constraint() const { return _constraint; }
    void SetConstraint(GridConstraint constraint) {
        _constraint = constraint;
        Changed();
    }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count) {
        _constraintCount = count < 1 ? 1 : count;
        Changed();
    }

    void LayoutChildren();

protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    static void Changed();  // the layout has to be worked out again

    RectOffset _padding;
    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing{0.0f, 0.0f};
    GridCorner _startCorner = GridCorner::UpperLeft;
    GridAxis _startAxis = GridAxis::Horizontal;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine
