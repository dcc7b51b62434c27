#include "game/autoplay/finger.h"

#include <algorithm>

#include "game/player/move360.h"

namespace game {

eng::Vec2 DragToward(eng::Vec3 direction, float speed) {
  const eng::Vec2 flat = eng::Vec2{direction.x, direction.z}.normalized();
  if (flat == eng::Vec2{} || !(speed > 0)) return {};
  // Move360's speed is linear in the drag up to full deflection; beyond it a
  // margin keeps rounding from ever leaving the character a little slow.
  const float fullPixels = Move360::kPixelsPerUnit / Move360::kDeflectionGain;
  const float pixels =
      speed >= 1 ? kFullSpeedDragPixels : std::max(kSlowestDragPixels, speed * fullPixels);
  return flat * pixels;
}

}  // namespace game
