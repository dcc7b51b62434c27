#include "game/autoplay/hand.h"

#include <algorithm>

#include "engine/core/world_api.h"
#include "engine/platform/screen.h"

namespace game {

Finger Hand::Up() {
  down_ = false;
  return {};
}

Finger Hand::Press(eng::Vec2 at) {
  down_ = true;
  press_ = at;
  return {true, at};
}

Finger Hand::Drag(eng::World& world, eng::Vec2 drag) {
  // Found, not made: the players only read the World.
  const eng::Screen* found = world.FindService<eng::Screen>();
  const eng::Screen screen = found ? *found : eng::Screen{};
  const eng::Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
  const eng::Vec2 centre = size * 0.5f;
  // A new press stands still for its first frame, as a finger does.
  if (!down_) return Press(centre);
  eng::Vec2 at = press_ + drag;
  const bool inside = at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y;
  if (!inside) {
    if (press_ != centre) return Up();  // pressed again from the centre next frame
    // Even from the centre the drag does not fit: as far as the screen goes.
    const float room = std::min(centre.x, centre.y) - 1;
    at = press_ + drag.normalized() * std::max(0.0f, room);
  }
  return {true, at};
}

}  // namespace game
