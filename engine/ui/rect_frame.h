#pragma once
// The mapping from a widget's local space (canvas units, origin at its pivot)
// to window pixels. Widgets are never rotated, so a scale per axis and an
// origin describe it fully.
#include <cmath>

#include "engine/math/vector.h"

namespace eng {

struct RectFrame {
  Vec2 origin;        // window pixels of the local origin
  Vec2 scale{1, 1};   // pixels per local unit, per axis

  constexpr Vec2 ToScreen(Vec2 local) const {
    return {origin.x + scale.x * local.x, origin.y + scale.y * local.y};
  }
  // False (and `local` zero) when the frame is squashed flat on an axis.
  bool ToLocal(Vec2 screen, Vec2& local) const {
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) {
      local = {};
      return false;
    }
    local = {(screen.x - origin.x) / scale.x, (screen.y - origin.y) / scale.y};
    return true;
  }
};

}  // namespace eng
