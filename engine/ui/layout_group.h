#pragma once
// Layout groups: place the active children of a widget in a row, a column or
// a grid. A layout is four steps, run in this order by LayoutNow() (and by
// anyone who wants the steps separately): measure horizontally, measure
// vertically, place horizontally, place vertically. Groups lay themselves out
// after every frame's updates, so children added or shown appear in place;
// the steps stay public for components that want a layout at once.
//
// On an axis whose child sizes the group does not control, a child keeps its
// current size. On a controlled axis a child asks for nothing of its own (a
// child that is a layout group asks for what it measured), so the room is
// shared out and laying out twice gives the same result. Placed children get
// their anchors and position set from the group's top-left corner.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace eng {

class RectTransform;
template <class T>
class Fields;

struct RectOffset {
  static void Reflect(Fields<RectOffset>& f);
  int left = 0, right = 0, top = 0, bottom = 0;  // canvas units
  constexpr int horizontal() const { return left + right; }
  constexpr int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void CalculateLayoutInputHorizontal();
  virtual void CalculateLayoutInputVertical() = 0;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  void LayoutNow();

  // What the last measuring steps found, padding included; canvas units.
  float preferredWidth() const { return preferred_[0]; }
  float preferredHeight() const { return preferred_[1]; }
  // The children the last horizontal measure found, in order.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

  void LateUpdate() override { LayoutNow(); }

 protected:
  // Size a child asks for on one axis (0 = x, 1 = y).
  static float ChildSize(const RectTransform& child, int axis, bool controlled);
  // Places a child: `pos` from the group's left (axis 0) or top (axis 1)
  // edge, `size` along that axis.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  // Where content of `requiredSpace` (padding excluded) starts on an axis.
  float GetStartOffset(int axis, float requiredSpace) const;
  float AlignmentOnAxis(int axis) const;
  Vec2 innerSizeWithPadding() const;  // the group's own rectangle size

  std::vector<RectTransform*> rectChildren_;
  float preferred_[2] = {0, 0};
};

// Row or column: children one after another along the axis, aligned across it.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;  // canvas units between neighbours
  // Set children's sizes (otherwise only their positions).
  bool childControlWidth = false;
  bool childControlHeight = false;
  // Spread spare room: over the children's sizes when controlled, else over the gaps.
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENG_COMPONENT(HorizontalLayoutGroup)

 public:
  static void Reflect(Fields<HorizontalLayoutGroup>& f);
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENG_COMPONENT(VerticalLayoutGroup)

 public:
  static void Reflect(Fields<VerticalLayoutGroup>& f);
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace eng
