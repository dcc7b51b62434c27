#pragma once
// Finger: what the built-in player does with the one finger in a frame, and
// the drag that walks the character a given way. The drag mirrors Move360:
// screen x walks along world x and screen y along world z, whatever the
// camera shows, one unit of steering per 100 pixels, full speed from about
// 67 pixels and nothing within about 17.
#include "engine/math/vector.h"

namespace game {

struct Finger {
  bool down = false;
  eng::Vec2 position;  // window pixels, origin bottom left; read only while down

  bool operator==(const Finger&) const = default;
};

// Drag lengths in pixels: the shortest that still walks (just past the dead
// zone) and one safely at full speed.
inline constexpr float kSlowestDragPixels = 20;
inline constexpr float kFullSpeedDragPixels = 80;

// The drag offset from the press point that walks along `direction` (world,
// y ignored) at `speed` (0..1 of full speed). A direction without length, or
// a speed of 0, gives no drag: the character stands.
eng::Vec2 DragToward(eng::Vec3 direction, float speed);

}  // namespace game
