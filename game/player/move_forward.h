#pragma once
// MoveForward: a simple mover that pushes a physics body at a constant
// velocity along one world axis while the start control is held ("InitTouch"
// to "EndTouch") once a stage has begun. Released, the body keeps its last
// velocity until physics changes it.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Rigidbody;
}

namespace game {

class MoveForward : public eng::Component {
  ENG_COMPONENT(MoveForward)

 public:
  enum class Axis { X = 0, Z = 1 };

  Axis axis = Axis::X;
  float speed = 1;      // units per second
  bool move = false;    // a stage is running
  bool moving = false;  // pushed
  eng::Ref<eng::Rigidbody> rb;  // found on this entity at start

  void Go() { moving = true; }
  void Stop() { moving = false; }
  void StageInit() { move = true; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(eng::Fields<MoveForward>& f);
};

}  // namespace game
