#pragma once
// EffectLifetime: on the root of a one-shot effect (hit sparks, blasts). It
// hands the effect back to the object pool once every particle system in it
// has finished (an effect the pool did not make is destroyed then), so
// effects do not pile up over a session.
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
  float maxSeconds = 10;  // put away after this long in any case

  void OnEnable() override;

  static void Reflect(eng::Fields<EffectLifetime>& f);

 private:
  eng::Sequence Watch();

  // Gathered at each activation into buffers kept by a pooled copy.
  std::vector<eng::ParticleSystem*> found_;
  std::vector<eng::Ref<eng::ParticleSystem>> systems_;
};

}  // namespace game
