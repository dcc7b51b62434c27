#pragma once
// Hand: the built-in players' one finger, kept between frames: whether it is
// down and where it went down. A drag is an offset from that press point,
// as a person's thumb drags from where it landed; a drag that would leave
// the screen lifts, and the next frame presses again at the centre.
#include "engine/math/vector.h"
#include "game/autoplay/finger.h"

namespace eng {
class World;
}

namespace game {

class Hand {
 public:
  bool down() const { return down_; }
  eng::Vec2 press() const { return press_; }

  Finger Up();
  // Down at `at` (a tap, or the press a drag starts from).
  Finger Press(eng::Vec2 at);
  // The finger at the press point plus `drag`. A finger that is up presses
  // at the centre of the screen and stands still for that frame.
  Finger Drag(eng::World& world, eng::Vec2 drag);

 private:
  bool down_ = false;
  eng::Vec2 press_;
};

}  // namespace game
