#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng::test {
namespace {

class LayoutGroupTest : public UiTest {
 protected:
  LayoutGroupTest() : UiTest(1080, 1920) {}  // scale 1: canvas units are pixels

  // A 600x400 panel at the canvas centre (pixels 240..840, 760..1160) with
  // three children of different widths.
  template <class Group>
  Group& Panel() {
    Entity& panel = Widget("Panel", {}, {600, 400});
    auto& group = panel.AddComponent<Group>();
    for (int i = 0; i < 3; ++i)
      children[i] =
          Widget("Item" + std::to_string(i), {999, 999}, {100.0f + 50 * i, 80}, &panel)
              .GetComponent<RectTransform>();
    return group;
  }
  Rect At(int i) { return children[i]->GetScreenRect(); }
  RectTransform* children[3] = {};
};

TEST_F(LayoutGroupTest, HorizontalGroupPlacesThreeChildrenInARow) {
  auto& row = Panel<HorizontalLayoutGroup>();
  row.padding = {10, 10, 20, 20};
  row.spacing = 5;
  row.childForceExpandWidth = false;
  row.childAlignment = TextAnchor::UpperLeft;
  row.LayoutNow();
  EXPECT_EQ(row.preferredWidth(), 10 + 100 + 5 + 150 + 5 + 200 + 10);
  EXPECT_EQ(At(0), (Rect{250, 1060, 100, 80}));
  EXPECT_EQ(At(1), (Rect{355, 1060, 150, 80}));
  EXPECT_EQ(At(2), (Rect{510, 1060, 200, 80}));

  // Centred, with sizes controlled and spare width shared out.
  row.childAlignment = TextAnchor::MiddleCenter;
  row.childControlWidth = row.childControlHeight = true;
  row.childForceExpandWidth = row.childForceExpandHeight = true;
  row.LayoutNow();
  // 580 wide inside the padding, less 10 of spacing, shared by three.
  EXPECT_EQ(At(0), (Rect{250, 780, 190, 360}));
  EXPECT_EQ(At(1), (Rect{445, 780, 190, 360}));
  EXPECT_EQ(At(2), (Rect{640, 780, 190, 360}));
  row.LayoutNow();  // laying out again changes nothing
  EXPECT_EQ(At(2), (Rect{640, 780, 190, 360}));

  // A hidden child takes no room; the group lays out again after the frame.
  children[1]->entity().SetActive(false);
  Frame();
  EXPECT_EQ(row.rectChildren().size(), 2u);
  EXPECT_EQ(At(2), (Rect{542.5f, 780, 287.5f, 360}));
}

TEST_F(LayoutGroupTest, VerticalGroupStacksFromTheTop) {
  auto& column = Panel<VerticalLayoutGroup>();
  column.spacing = 10;
  column.childForceExpandHeight = false;
  column.childAlignment = TextAnchor::UpperRight;
  column.LayoutNow();
  EXPECT_EQ(column.preferredHeight(), 80 * 3 + 20);
  EXPECT_EQ(At(0), (Rect{740, 1080, 100, 80}));
  EXPECT_EQ(At(1), (Rect{690, 990, 150, 80}));
  EXPECT_EQ(At(2), (Rect{640, 900, 200, 80}));
}

TEST_F(LayoutGroupTest, GridFillsRowsOfCells) {
  auto& grid = Panel<GridLayoutGroup>();
  grid.cellSize = {200, 150};
  grid.spacing = {20, 10};
  grid.LayoutNow();  // 600 wide: two 200 cells with 20 between fit, three do not
  int columns = 0, rows = 0;
  grid.GetCellCounts(columns, rows);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(At(0), (Rect{240, 1010, 200, 150}));
  EXPECT_EQ(At(1), (Rect{460, 1010, 200, 150}));
  EXPECT_EQ(At(2), (Rect{240, 850, 200, 150}));

  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  grid.startCorner = GridLayoutGroup::Corner::UpperRight;
  grid.LayoutNow();
  EXPECT_EQ(At(0).x, 240 + 440);
  EXPECT_EQ(At(2).x, 240);
}

}  // namespace
}  // namespace eng::test
