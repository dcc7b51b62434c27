#pragma once
// EffectLifetime: on the root of a one-shot effect that is instantiated, not
// pooled (hit sparks, blasts). It destroys the effect once every particle
// system in it has finished, so effects do not pile up over a session.
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class EffectLifetime : public eng::Component {
  ENG_COMPONENT(EffectLifetime)

 public:
  static constexpr float kCheckInterval = 0.25f;  // seconds between checks
  float maxSeconds = 10;  // destroyed after this long in any case

  void OnEnable() override;

  static void Reflect(eng::Fields<EffectLifetime>& f);

 private:
  eng::Sequence Watch();
};

}  // namespace game
