#pragma once
// Plain 2D rectangles and the nine anchor points that widgets align to.
#include <initializer_list>
#include <utility>

#include "engine/math/vector.h"

namespace eng {

struct Rect {
  float x = 0, y = 0;           // bottom-left corner
  float width = 0, height = 0;  // may be negative when a widget is squeezed past zero

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a touch on the border of a button still presses it.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;

  static constexpr Rect MinMax(Vec2 a, Vec2 b) {
    Vec2 lo = Min(a, b), hi = Max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

// Where content sits inside a rectangle. Columns: left, centre, right;
// rows: upper, middle, lower.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// The anchors by the names templates give them.
inline const std::initializer_list<std::pair<const char*, TextAnchor>> kTextAnchorNames = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

// 0 left, 0.5 centre, 1 right.
constexpr float AnchorFractionX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0 upper, 0.5 middle, 1 lower (measured downwards, as layout groups place rows).
constexpr float AnchorFractionFromTop(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace eng
