/*
 * Arranges the active rectangle children of one object in a grid of equal cells. A change of a
 * setting, or enabling or disabling the group, only notes that layout is out of date; positions
 * are worked out when LayoutChildren runs. That pass counts the children, derives columns and
 * rows, aligns the block in the padded rectangle, then hands each child its cell through
 * RectTransform::SetLayout.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(GridLayoutGroup, "GridLayoutGroup");

void GridLayoutGroup::DescribeFields(FieldList<GridLayoutGroup>& f) {
    f.Add("padding", &GridLayoutGroup::_padding);
    f.Add("cellSize", &GridLayoutGroup::_cellSize);
    f.Add("spacing", &GridLayoutGroup::_spacing);
    f.Add("startCorner", &GridLayoutGroup::_startCorner);
    f.Add("startAxis", &GridLayoutGroup::_startAxis);
    f.Add("childAlignment", &GridLayoutGroup::_childAlignment);
    f.Add("constraint", &GridLayoutGroup::_constraint);
    f.Add("constraintCount", &GridLayoutGroup::_constraintCount);
}

void GridLayoutGroup::Changed() { RectTransform::NoteLayoutChange(); }

void GridLayoutGroup::LayoutChildren() {
    RectTransform* rect = RectTransform::Of(GetTransform());
    if (!rect) return;
    int count = 0;
    // This test must pick the same children as the placing loop below, or the block would be sized
    // for a different number of cells.
    for (Transform* child : rect->Children())
        if (child->Owner().ActiveSelf() && child->IsRectTransform()) ++count;
    if (count == 0) return;

    Vector2 size = rect->Size();
    Vector2 step = _cellSize + _spacing;
    int columns = 1, rows = 1;
    // SetConstraintCount keeps to 1 or more, but DescribeFields exposes the field directly, so the
    // floor is repeated to keep the divisions below from dividing by zero.
    int fixed = std::max(_constraintCount, 1);
    auto fitting = [](float room, float spacing, float stepLength) {
        // The last cell needs no spacing after it, so one spacing is added to the room: 320 wide
        // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps rounding
        // from losing a cell that just fits.
        return stepLength > 0.0f ? std::max(1, static_cast<int>(std::floor((room + spacing + 0.001f) / stepLength))) : 1;
    };
    switch (_constraint) {
        case GridConstraint::FixedColumnCount:
            columns = fixed;
            rows = (count + columns - 1) / columns;
            break;
        case GridConstraint::FixedRowCount:
            rows = fixed;
            columns = (count + rows - 1) / rows;
            break;
        case GridConstraint::Flexible:
            columns = fitting(size.x - static_cast<float>(_padding.Horizontal()), _spacing.x, step.x);
            rows = fitting(size.y - static_cast<float>(_padding.Vertical()), _spacing.y, step.y);
            break;
    }

    // Cells fill lines along the start axis; the block is as large as the cells it holds.
    int perLine = std::max(_startAxis == GridAxis::Horizontal ? columns : rows, 1);
    // Rounded up, so 7 cells at 3 per line take 3 lines.
    int lines = (count + perLine - 1) / perLine;
    int usedColumns = _startAxis == GridAxis::Horizontal ? std::min(perLine, count) : lines;
    int usedRows = _startAxis == GridAxis::Horizontal ? lines : std::min(perLine, count);
    Vector2 required(static_cast<float>(usedColumns) * _cellSize.x + static_cast<float>(usedColumns - 1) * _spacing.x,
                     static_cast<float>(usedRows) * _cellSize.y + static_cast<float>(usedRows - 1) * _spacing.y);
    // Offsets of the block from the top-left corner of the rectangle (y measured downwards).
    float alignX = static_cast<float>(static_cast<int>(_childAlignment) % 3) * 0.5f;
    // The anchor's value is read as row * 3 + column: value 5 gives alignX 1 and alignY 0.5.
    float alignY = static_cast<float>(static_cast<int>(_childAlignment) / 3) * 0.5f;
    Vector2 start(static_cast<float>(_padding.left) + (size.x - static_cast<float>(_padding.Horizontal()) - required.x) * alignX,
                  static_cast<float>(_padding.top) + (size.y - static_cast<float>(_padding.Vertical()) - required.y) * alignY);

    bool fromRight = _startCorner == GridCorner::UpperRight || _startCorner == GridCorner::LowerRight;
    bool fromBottom = _startCorner == GridCorner::LowerLeft || _startCorner == GridCorner::LowerRight;
    int index = 0;
    for (Transform* child : rect->Children()) {
        RectTransform* cell = RectTransform::Of(*child);
        if (!cell || !child->Owner().ActiveSelf()) continue;
        int column = _startAxis == GridAxis::Horizontal ? index % perLine : index / perLine;
        int row = _startAxis == GridAxis::Horizontal ? index / perLine : index % perLine;
        ++index;
        // Mirrored within the used columns, so a short last row leaves its gap on the left.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        Vector2 offset = start + Vector2(static_cast<float>(column), static_cast<float>(row)) * step;
        Vector2 pivot = cell->Pivot();
        // Offsets run downwards but anchored positions upwards, hence the minus signs. A 100 x 100
        // cell at offset (110, 0) with a centred pivot gets (160, -50). SetLayout returns early
        // when nothing differs, so repeating the pass notes no new change.
        cell->SetLayout(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), _cellSize,
                        Vector2(offset.x + _cellSize.x * pivot.x, -offset.y - _cellSize.y * (1.0f - pivot.y)));
    }
}

}  // namespace engine
