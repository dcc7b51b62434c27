#pragma once
// PickupDisplay: keeps a pick-up's display turning about the vertical and
// bobbing gently, so a weapon lying in the level catches the eye.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace game {

class PickupDisplay : public eng::Component {
  ENG_COMPONENT(PickupDisplay)

 public:
  float degreesPerSecond = 90;  // turn rate about the vertical
  float bobHeight = 0.15f;      // units above and below the rest height
  float bobPeriod = 2;          // seconds of one bob

  void Start() override;
  void Update() override;

  static void Reflect(eng::Fields<PickupDisplay>& f);

 private:
  eng::Vec3 rest_;  // the local position it bobs about
};

}  // namespace game
