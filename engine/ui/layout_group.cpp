/*
 * Measures and places the children of rows and columns. Both kinds share one pair of routines,
 * which take an axis (0 = x, 1 = y) and whether the group is a column, and work out from these
 * whether children add up on that axis or lie across it. The horizontal measure gathers
 * rectChildren_, each measure leaves its total in preferred_, and placing reads both, so measuring
 * must come first. Results go straight into the children's RectTransforms.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/assets/component_registry.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

template <class T>
void ReflectRowOrColumn(Fields<T>& f) {
  f.Field("padding", &LayoutGroup::padding)
      .Enum("childAlignment", &LayoutGroup::childAlignment, kTextAnchorNames)
      .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

}  // namespace

void RectOffset::Reflect(Fields<RectOffset>& f) {
  f.Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}

void HorizontalLayoutGroup::Reflect(Fields<HorizontalLayoutGroup>& f) { ReflectRowOrColumn(f); }
void VerticalLayoutGroup::Reflect(Fields<VerticalLayoutGroup>& f) { ReflectRowOrColumn(f); }

// Inactive children and those without a RectTransform are left out, so they take neither room nor
// spacing. The later steps walk these plain pointers as they are, so run this again once children
// have been added, removed or switched.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (Transform* child : transform().children()) {
    Entity& e = child->entity();
    if (!e.activeSelf()) continue;
    if (auto* rt = e.GetComponent<RectTransform>()) rectChildren_.push_back(rt);
  }
}

void LayoutGroup::LayoutNow() {
  CalculateLayoutInputHorizontal();
  CalculateLayoutInputVertical();
  SetLayoutHorizontal();
  SetLayoutVertical();
}

// A controlled child answers with what its own group last measured, which is not refreshed here,
// or with 0 if it has no enabled group.
float LayoutGroup::ChildSize(const RectTransform& child, int axis, bool controlled) {
  if (!controlled) return Axis(child.rect().size(), axis);
  if (const auto* group = child.GetComponent<LayoutGroup>(); group && group->enabled())
    return axis == 0 ? group->preferredWidth() : group->preferredHeight();
  return 0;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  Axis(child.sizeDelta, axis) = size;
  SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  // A stretching child keeps the size it has now once its anchors meet.
  Axis(child.sizeDelta, axis) = Axis(child.rect().size(), axis);
  // Pinned to the group's top-left corner: x grows rightwards, rows downwards.
  Axis(child.anchorMin, axis) = axis == 0 ? 0.0f : 1.0f;
  Axis(child.anchorMax, axis) = axis == 0 ? 0.0f : 1.0f;
  const float size = Axis(child.sizeDelta, axis);
  // Turns an edge position into a pivot position. With pos 10, size 40 and pivot 0.25, x becomes
  // 10 + 10 = 20 and y becomes -10 - 30 = -40.
  if (axis == 0)
    child.anchoredPosition.x = pos + size * child.pivot.x;
  else
    child.anchoredPosition.y = -pos - size * (1.0f - child.pivot.y);
}

Vec2 LayoutGroup::innerSizeWithPadding() const {
  const auto* rt = GetComponent<RectTransform>();
  return rt ? rt->rect().size() : Vec2{};
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionFromTop(childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const {
  const float withPadding =
      requiredSpace + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // In a group 200 wide with padding 10 and 10, content of 100 leaves 80, so centred content
  // starts at 10 + 40 = 50. Content that is too big makes this negative, and centred content then
  // overhangs both sides equally.
  const float surplus = Axis(innerSizeWithPadding(), axis) - withPadding;
  const float start = static_cast<float>(axis == 0 ? padding.left : padding.top);
  return start + surplus * AlignmentOnAxis(axis);
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // True across the stacking direction: y for a row, x for a column.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  float total = 0;
  for (const RectTransform* child : rectChildren_) {
    const float size = ChildSize(*child, axis, control);
    total = alongOtherAxis ? std::max(total, size) : total + size;
  }
  // Without the empty check the unsigned size() - 1 would wrap to a huge number. Three children of
  // 50 with spacing 10 and padding 20 give 150 + 20 + 20 = 190.
  if (!alongOtherAxis && !rectChildren_.empty())
    total += spacing * static_cast<float>(rectChildren_.size() - 1);
  preferred_[axis] = total + pad;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = Axis(innerSizeWithPadding(), axis);
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = AlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float start = static_cast<float>(axis == 0 ? padding.left : padding.top);

  if (alongOtherAxis) {
    const float inner = size - pad;
    for (RectTransform* child : rectChildren_) {
      const float own = ChildSize(*child, axis, control);
      // An uncontrolled child may be larger than the inner room; the difference below is then
      // negative and the alignment decides which side it overhangs.
      const float childSize = control ? (expand ? inner : std::min(own, inner)) : own;
      const float pos = start + (inner - childSize) * alignment;
      if (control)
        SetChildAlongAxis(*child, axis, pos, childSize);
      else
        SetChildAlongAxis(*child, axis, pos);
    }
    return;
  }

  const size_t n = rectChildren_.size();
  if (n == 0) return;
  const float surplus = size - preferred_[axis];
  float pos = start;
  float extraEach = 0;
  // Only spare room is shared out: 190 preferred in a width of 250 gives three children 20 more
  // each. Children that overflow are not shrunk; they take the alignment branch, which passes the
  // total without padding because GetStartOffset() adds it again.
  if (expand && surplus > 0) {
    extraEach = surplus / static_cast<float>(n);
  } else if (surplus != 0) {
    // No expansion: the whole row sits where the alignment puts it.
    pos = GetStartOffset(axis, preferred_[axis] - pad);
  }
  for (RectTransform* child : rectChildren_) {
    const float own = ChildSize(*child, axis, control);
    if (control) {
      SetChildAlongAxis(*child, axis, pos, own + extraEach);
      pos += own + extraEach + spacing;
    } else {
      // The child keeps its size and sits in its widened slot by the alignment.
      SetChildAlongAxis(*child, axis, pos + extraEach * alignment);
      pos += own + extraEach + spacing;
    }
  }
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::HorizontalLayoutGroup)
ENG_REGISTER_COMPONENT(eng::VerticalLayoutGroup)
