#pragma once
// EmitSound: plays its entity's own audio source each time the entity becomes
// enabled, when sound is on.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class EmitSound : public eng::Component {
  ENG_COMPONENT(EmitSound)

 public:
  void OnEnable() override;

  static void Reflect(eng::Fields<EmitSound>& f);
};

}  // namespace game
