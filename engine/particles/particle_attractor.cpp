/*
 * Moves a system's particles towards a target step by step and takes out those that arrive.
 * Enabling zeroes the counters and registers with the ParticleWorld; disabling withdraws. Pull
 * first brings the target into the space the particles are simulated in, then moves them, and
 * reports arrivals through the counters and the signal.
 */
#include "engine/particles/particle_attractor.h"

#include <algorithm>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/particles/canvas_space.h"
#include "engine/particles/particle_world.h"

namespace eng {

void ParticleAttractor::Reflect(Fields<ParticleAttractor>& f) {
  f.Field("system", &ParticleAttractor::system)
      .Field("target", &ParticleAttractor::target)
      .Field("speed", &ParticleAttractor::speed)
      .Field("killRadius", &ParticleAttractor::killRadius);
}

void ParticleAttractor::OnEnable() {
  arrivedThisFrame_ = 0;
  arrivedTotal_ = 0;
  ParticleWorld::Of(world()).Add(*this);
}

void ParticleAttractor::OnDisable() {
  if (ParticleWorld* pw = world().FindService<ParticleWorld>()) pw->Remove(*this);
}

ParticleSystem* ParticleAttractor::ResolveSystem() {
  if (ParticleSystem* ps = system.get()) return ps;
  if (ParticleSystem* ps = found_.get()) return ps;
  ParticleSystem* ps = entity().GetComponent<ParticleSystem>();
  if (!ps) ps = entity().GetComponentInChildren<ParticleSystem>(true);
  // An empty result is searched for again on the next call, so a system added later is still
  // found.
  found_ = Ref<ParticleSystem>(ps);
  return ps;
}

void ParticleAttractor::Pull(float dt) {
  // Reset ahead of the early returns, so an idle frame reports zero.
  arrivedThisFrame_ = 0;
  ParticleSystem* ps = ResolveSystem();
  const Transform* goal = target.get();
  if (!ps || !goal || dt <= 0 || ps->particles_.empty()) return;

  const bool local = ps->main.simulationSpace == SimulationSpace::Local;
  Vec3 to;
  if (CanvasSpace space; FindCanvasSpace(*ps, space)) {
    // Canvas particles fly to where the target shows on the canvas.
    to = CanvasPointOf(*goal, space);
    if (local) to = space.localToCanvas.inverse().MultiplyPoint(to);
  } else {
    to = goal->position();
    if (local) to = ps->transform().InverseTransformPoint(to);
  }
  // With speed 5 and dt 0.02 the fraction is 0.1: a particle 10 units away moves 1 and keeps 90%
  // of its velocity. The clamp stops a long frame from overshooting the target.
  const float fraction = std::clamp(speed * dt, 0.0f, 1.0f);
  const float killSqr = killRadius * killRadius;
  int count = 0;
  for (ParticleSystem::Particle& p : ps->particles_) {
    p.position += (to - p.position) * fraction;
    p.velocity *= 1 - fraction;
    if (killRadius > 0 && (to - p.position).sqrMagnitude() <= killSqr) {
      // Only marked here; RemoveExpired runs after the loop, so the container is not changed while
      // it is iterated.
      p.remainingLifetime = 0;
      ++count;
    }
  }
  if (count == 0) return;
  ps->RemoveExpired();
  arrivedThisFrame_ = count;
  arrivedTotal_ += count;
  // Emitted last, so listeners read counters that already include these arrivals.
  arrived.Emit(count);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::ParticleAttractor)
