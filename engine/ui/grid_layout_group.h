#pragma once
// GridLayoutGroup: children in cells of one size, filled row by row (or
// column by column) from a chosen corner. The number of columns follows the
// group's width unless a fixed column or row count is given.
#include "engine/ui/layout_group.h"

namespace eng {

class GridLayoutGroup final : public LayoutGroup {
  ENG_COMPONENT(GridLayoutGroup)

 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  static void Reflect(Fields<GridLayoutGroup>& f);

  Vec2 cellSize{100, 100};  // canvas units
  Vec2 spacing;             // canvas units between cells
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;  // fill rows first, or columns first
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  // columns or rows for the fixed constraints; at least 1

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  // Columns and rows the children take with the group's current size.
  void GetCellCounts(int& columns, int& rows) const;

 private:
  void SetCellsAlongAxis(int axis);
};

}  // namespace eng
