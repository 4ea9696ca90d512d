// The grid lays out its active children in cells, with padding, spacing, a fixed
// column count, an alignment of the block and a start corner.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/UiScene.h"

namespace {

using engine::GridLayoutGroup;
using engine::RectTransform;
using engine::Vector2;

// Where a child sits inside the container, as (left, top) measured from its top-left corner.
Vector2 CellOf(engine::SceneObject& child, engine::SceneObject& container) {
    auto corners = static_cast<RectTransform&>(child.GetTransform()).WorldCorners();
    auto outer = static_cast<RectTransform&>(container.GetTransform()).WorldCorners();
    return {corners[1].x - outer[1].x, outer[1].y - corners[1].y};
}

class GridLayoutGroupTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto& canvas = testing_support::MakeCanvas();
        content = &testing_support::MakeWidget("Content", canvas, {0.5f, 0.5f}, {1000, 1200});
        grid = &content->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({200, 250});
        grid->SetSpacing({5, 20});
        grid->SetPadding({10, 10, 30, 0});
        grid->SetConstraint(engine::GridConstraint::FixedColumnCount);
        grid->SetConstraintCount(4);
        for (int i = 0; i < 6; ++i) tiles.push_back(&testing_support::MakeWidget("Tile" + std::to_string(i), *content, {0.5f, 0.5f}, {50, 50}));
    }
    engine::SceneObject* content = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::vector<engine::SceneObject*> tiles;
};

TEST_F(GridLayoutGroupTest, FillsRowsOfFixedColumnsInsideThePadding) {
    tiles[2]->SetActive(false);  // an inactive child keeps no cell
    Step();
    const Vector2 expected[] = {{10, 30}, {215, 30}, {420, 30}, {625, 30}, {10, 300}};
    const int active[] = {0, 1, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(tiles[static_cast<std::size_t>(active[i])]->Name());
        Vector2 cell = CellOf(*tiles[static_cast<std::size_t>(active[i])], *content);
        EXPECT_NEAR(cell.x, expected[i].x, 1e-3f);
        EXPECT_NEAR(cell.y, expected[i].y, 1e-3f);
        EXPECT_EQ(static_cast<RectTransform&>(tiles[static_cast<std::size_t>(active[i])]->GetTransform()).Size(), Vector2(200, 250));
    }
}

TEST_F(GridLayoutGroupTest, AlignmentAndStartCornerMoveTheBlock) {
    struct Case {
        engine::TextAnchor alignment;
        engine::GridCorner corner;
        Vector2 first;  // where Tile0 goes
        Vector2 fifth;  // where Tile4 (second row) goes
    };
    // The block is 815 x 520 inside a padded area of 980 x 1170.
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, engine::GridCorner::UpperLeft, {10, 30}, {10, 300}},
        {engine::TextAnchor::UpperCenter, engine::GridCorner::UpperLeft, {92.5f, 30}, {92.5f, 300}},
        {engine::TextAnchor::LowerRight, engine::GridCorner::UpperLeft, {175, 680}, {175, 950}},
        {engine::TextAnchor::UpperLeft, engine::GridCorner::UpperRight, {625, 30}, {625, 300}},
        {engine::TextAnchor::UpperLeft, engine::GridCorner::LowerLeft, {10, 300}, {10, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment) * 10 + static_cast<int>(c.corner));
        grid->SetChildAlignment(c.alignment);
        grid->SetStartCorner(c.corner);
        grid->LayoutChildren();
        Vector2 first = CellOf(*tiles[0], *content), fifth = CellOf(*tiles[4], *content);
        EXPECT_NEAR(first.x, c.first.x, 1e-3f);
        EXPECT_NEAR(first.y, c.first.y, 1e-3f);
        EXPECT_NEAR(fifth.x, c.fifth.x, 1e-3f);
        EXPECT_NEAR(fifth.y, c.fifth.y, 1e-3f);
    }
}

TEST_F(GridLayoutGroupTest, ChangedSpacingTakesEffectAtTheNextFrame) {
    // The shop widens the horizontal spacing before its first frame.
    Step();
    grid->SetSpacing({28.8f, 20});
    Step();
    EXPECT_NEAR(CellOf(*tiles[1], *content).x, 10 + 200 + 28.8f, 1e-3f);
}

}  // namespace

// A frame lays out again only after a change; each of these is one, and the cells follow
// it in the next frame without anyone calling LayoutChildren.
TEST_F(GridLayoutGroupTest, TheCellsFollowEachKindOfChangeInTheNextFrame) {
    Step();
    ASSERT_NEAR(CellOf(*tiles[1], *content).x, 215, 1e-3f);
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vector2 tile1;  // where Tile1 goes after it
    };
    const Case cases[] = {
        {"a cell before it hidden", [this] { tiles[0]->SetActive(false); }, {10, 30}},
        {"shown again", [this] { tiles[0]->SetActive(true); }, {215, 30}},
        {"a setting of the grid", [this] { grid->SetSpacing({45, 20}); }, {255, 30}},
        {"the order of the cells", [this] { tiles[1]->GetTransform().SetSiblingIndex(4); }, {10, 300}},
        {"the grid turned off, its cells made narrower and its order put back",
         [this] {
             grid->SetEnabled(false);
             grid->SetCellSize({100, 250});
             tiles[1]->GetTransform().SetSiblingIndex(1);
         },
         {10, 300}},  // a grid that is off arranges nothing
        {"the grid turned on again", [this] { grid->SetEnabled(true); }, {155, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        Step();
        const Vector2 cell = CellOf(*tiles[1], *content);
        EXPECT_NEAR(cell.x, c.tile1.x, 1e-3f);
        EXPECT_NEAR(cell.y, c.tile1.y, 1e-3f);
    }
}
