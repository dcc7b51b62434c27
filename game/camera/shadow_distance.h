#pragma once
// ShadowDistance: sets how far from the camera shadows are drawn, once, when
// its entity is created.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class ShadowDistance : public eng::Component {
  ENG_COMPONENT(ShadowDistance)

 public:
  float shadowDistance = 2000;  // world units; 0 turns shadows off

  void Awake() override;

  static void Reflect(eng::Fields<ShadowDistance>& f);
};

}  // namespace game
