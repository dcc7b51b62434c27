#pragma once
// CharacterLocomotion: keyboard and gamepad walking, on its own and not tied
// to the touch events: the "Horizontal" and "Vertical" axes set the body's
// velocity (10 units per second at full tilt) and the walk parameters, and
// the body turns smoothly towards where it walks.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace eng {
class Animator;
class Rigidbody;
}

namespace game {

class CharacterLocomotion : public eng::Component {
  ENG_COMPONENT(CharacterLocomotion)

 public:
  static constexpr float kSpeed = 10;     // units per second at full tilt
  static constexpr float kTurnRate = 7;   // facing blend per second

  eng::Ref<eng::Animator> animator;  // found on this entity at start
  eng::Vec2 input;                   // the last axis values
  eng::Ref<eng::Rigidbody> rb;       // found on this entity at start

  void Start() override;
  void Update() override;

  static void Reflect(eng::Fields<CharacterLocomotion>&) {}
};

}  // namespace game
