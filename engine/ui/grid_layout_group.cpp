/*
 * Lays children out in equal cells: the CalculateLayoutInput methods set the preferred size, then
 * SetCellsAlongAxis places the children one axis at a time. The preferred width of a flexible grid
 * assumes a near-square block instead of reading the group's width. The preferred height and the
 * placement use GetCellCounts with the current size, so the width must be settled before they run,
 * or a flexible grid counts its rows from a stale width.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

// Rounds up, for a of zero or more and b above zero: 7 children in 3 columns give (7 + 2) / 3 = 3
// rows, and no children give 0.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

void GridLayoutGroup::Reflect(Fields<GridLayoutGroup>& f) {
  f.Field("padding", &LayoutGroup::padding)
      .Enum("childAlignment", &LayoutGroup::childAlignment, kTextAnchorNames)
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Enum("startCorner", &GridLayoutGroup::startCorner,
            {{"UpperLeft", Corner::UpperLeft},
             {"UpperRight", Corner::UpperRight},
             {"LowerLeft", Corner::LowerLeft},
             {"LowerRight", Corner::LowerRight}})
      .Enum("startAxis", &GridLayoutGroup::startAxis,
            {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}})
      .Enum("constraint", &GridLayoutGroup::constraint,
            {{"Flexible", Constraint::Flexible},
             {"FixedColumnCount", Constraint::FixedColumnCount},
             {"FixedRowCount", Constraint::FixedRowCount}})
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren_.size());
  const int count = std::max(constraintCount, 1);
  int columns;
  if (constraint == Constraint::FixedColumnCount)
    columns = count;
  else if (constraint == Constraint::FixedRowCount)
    columns = CeilDiv(n, count);
  else
    columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  // Without children the flexible and fixed-row cases reach 0 columns, which would make the
  // spacing term below count -1 gaps. Five children in a flexible grid give ceil(sqrt(5)) = 3.
  columns = std::max(columns, 1);
  preferred_[0] = static_cast<float>(padding.horizontal()) + cellSize.x * columns +
                  spacing.x * static_cast<float>(columns - 1);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int columns, rows;
  GetCellCounts(columns, rows);
  // An empty grid can have 0 rows; the floor on the gap count then leaves just the padding.
  preferred_[1] = static_cast<float>(padding.vertical()) + cellSize.y * rows +
                  spacing.y * static_cast<float>(std::max(rows - 1, 0));
}

void GridLayoutGroup::GetCellCounts(int& columns, int& rows) const {
  const int n = static_cast<int>(rectChildren_.size());
  const int count = std::max(constraintCount, 1);
  const Vec2 size = innerSizeWithPadding();
  if (constraint == Constraint::FixedColumnCount) {
    // The fixed count stands even with fewer children, so the preferred size keeps room for empty
    // columns. The fixed-row branch does the same for rows.
    columns = count;
    rows = CeilDiv(n, columns);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
    columns = CeilDiv(n, rows);
  } else {
    // As many whole cells as fit the width (a hair of slack absorbs rounding);
    // a cell wider than the group still gets a column.
    const float step = cellSize.x + spacing.x;
    // A row has one gap fewer than it has cells, so one spacing is added before dividing. With 320
    // units left after padding, cells of 100 and spacing 10, 330.001 / 110 gives 3 columns.
    const float room = size.x - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f;
    // A step of zero or less cannot be divided by, so all children then share one row.
    columns = step > 0 ? std::max(1, static_cast<int>(std::floor(room / step))) : std::max(n, 1);
    rows = CeilDiv(n, columns);
  }
  columns = std::max(columns, 1);
  rows = std::max(rows, 0);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const int n = static_cast<int>(rectChildren_.size());
  if (n == 0) return;
  int columns, rows;
  GetCellCounts(columns, rows);
  rows = std::max(rows, 1);

  // The order of Corner matters here: the remainder picks left or right, the quotient upper or
  // lower. LowerLeft is 2, which gives cornerX 0 and cornerY 1.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  // Cells actually used along each axis, for aligning the block as a whole.
  int usedX, usedY;
  // Two children in four columns, filled by rows, use two cells across and one down. Counting the
  // empty columns would push a centred or right-aligned block off its place.
  if (startAxis == Axis::Horizontal) {
    usedX = std::min(columns, n);
    usedY = std::min(rows, CeilDiv(n, columns));
  } else {
    usedY = std::min(rows, n);
    usedX = std::min(columns, CeilDiv(n, rows));
  }
  const float requiredX = usedX * cellSize.x + static_cast<float>(usedX - 1) * spacing.x;
  const float requiredY = usedY * cellSize.y + static_cast<float>(usedY - 1) * spacing.y;
  const float start = axis == 0 ? GetStartOffset(0, requiredX) : GetStartOffset(1, requiredY);

  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % columns;
      y = i / columns;
    } else {
      x = i / rows;
      y = i % rows;
    }
    // Mirrors within the used cells, not the full column count, so the block stays where start
    // puts it: with usedX 3, x 0 becomes 2.
    if (cornerX == 1) x = usedX - 1 - x;
    if (cornerY == 1) y = usedY - 1 - y;
    RectTransform& child = *rectChildren_[static_cast<size_t>(i)];
    if (axis == 0)
      SetChildAlongAxis(child, 0, start + (cellSize.x + spacing.x) * static_cast<float>(x),
                        cellSize.x);
    else
      SetChildAlongAxis(child, 1, start + (cellSize.y + spacing.y) * static_cast<float>(y),
                        cellSize.y);
  }
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::GridLayoutGroup)
