/*
 * Turns the engine's particle collision callback into hit reports: the tagged target on the struck
 * entity is told first, then this component's own event and sound follow.
 */
#include "game/weapons/particles_coliision.h"

#include "engine/particles/particle_system.h"
#include "game/sound/sound_controller.h"
#include "game/weapons/collision_target.h"

namespace game {

void ParticlesColiision::Start() { ps = GetComponent<eng::ParticleSystem>(); }

void ParticlesColiision::OnParticleCollision(eng::Entity& other) {
  // The struck entity's position stands for the hit point, and is read before the handlers run, so
  // both get the same value even if the first moves the entity.
  const eng::Vec3 at = other.transform().position();
  const float damage = static_cast<float>(value);
  if (CollisionTarget* ct = CollisionTarget::FirstTagged(other, target)) ct->DoAtionEnter(id, damage, at);
  onCollision.Invoke(id, damage, at);
  SoundController::Request(hitSound);
}

void ParticlesColiision::Reflect(eng::Fields<ParticlesColiision>& f) {
  f.Field("onCollision", &ParticlesColiision::onCollision)
      .Field("target", &ParticlesColiision::target)
      .Field("id", &ParticlesColiision::id)
      .Field("hitSound", &ParticlesColiision::hitSound)
      .Field("value", &ParticlesColiision::value)
      .Check(eng::NonNegative, "damage must be 0 or more");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ParticlesColiision)
