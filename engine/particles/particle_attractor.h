#pragma once
// ParticleAttractor: pulls the live particles of one particle system towards a
// target transform. Each frame every particle covers the fraction
// speed × deltaTime (at most all) of its remaining way to the target, and its
// own velocity fades by the same fraction, so the pull wins over the emission
// speed and the particles gather at the target. Particles that come within
// killRadius of the target are removed and counted as arrived. For a system
// on a canvas the target is met where it shows on that canvas (a widget's
// pivot), in canvas units.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"

namespace eng {

class ParticleAttractor final : public Component {
  ENG_COMPONENT(ParticleAttractor)

 public:
  // The system to pull; when empty, the one on this entity or else the first
  // one below it.
  Ref<ParticleSystem> system;
  Ref<Transform> target;  // nothing is pulled while it is empty
  float speed = 5;        // fraction of the remaining way per second
  float killRadius = 0;   // units; 0 never removes a particle

  static void Reflect(Fields<ParticleAttractor>& f);

  // Particles that reached the target in the last frame, and since enabled.
  int arrivedThisFrame() const { return arrivedThisFrame_; }
  int64_t arrivedTotal() const { return arrivedTotal_; }
  // Raised in frames where particles arrived, with their number.
  Signal<int> arrived;

  // One frame of pull; the particle module calls it after the systems moved.
  void Pull(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  ParticleSystem* ResolveSystem();

  Ref<ParticleSystem> found_;  // the fallback system, looked up once
  int arrivedThisFrame_ = 0;
  int64_t arrivedTotal_ = 0;
};

}  // namespace eng
