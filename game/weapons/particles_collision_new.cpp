/*
 * Finds hits by distance in a per-frame scan rather than through physics callbacks. Start takes
 * the particle system and sizes the buffers; Update copies the live particles out, looks up
 * enemies around each, damages the nearest, and copies the particles back if a hit used one up.
 * Without an enemy registry nothing is tested.
 */
#include "game/weapons/particles_collision_new.h"

#include <algorithm>

#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/sound/sound_controller.h"

namespace game {

void ParticlesCollisionNew::Start() {
  ps = GetComponent<eng::ParticleSystem>();
  if (eng::ParticleSystem* system = ps.get())
    m_Particles.reserve(static_cast<size_t>(std::max(system->main.maxParticles, 0)));
  hits_.reserve(32);
}

void ParticlesCollisionNew::Update() {
  eng::ParticleSystem* system = ps.get();
  EnemyManager* registry = EnemyManager::instance;
  if (!system || !registry) return;
  numParticlesAlive = system->GetParticles(m_Particles);
  // Enemies stand in the world; a system simulating in its own space has its
  // particles brought there first.
  const bool local = system->main.simulationSpace == eng::SimulationSpace::Local;
  bool changed = false;
  bool struck = false;
  for (int i = 0; i < numParticlesAlive; ++i) {
    eng::ParticleSystem::Particle& particle = m_Particles[static_cast<size_t>(i)];
    eng::Vec3 p = local ? system->transform().TransformPoint(particle.position) : particle.position;
    // Flattened to the ground, so a particle's height does not decide whether it hits.
    p.y = 0;
    // A particle of size 0.25 reaches 0.5 units. The list must come nearest first, as front()
    // below relies on it.
    registry->GetEnemies(p, 2 * system->CurrentSize(particle), hits_);
    if (hits_.empty()) continue;
    if (!killOnHit) {
      // Changes only the copy; the system learns of it through SetParticles below.
      particle.remainingLifetime = 0;
      changed = true;
    }
    EnemyData* nearest = hits_.front();
    if (EnemyController* c = nearest->controller()) c->ReceiveDamage(Id, damage, p);
    // Raised even when the enemy has no controller, and with the enemy's position, whereas
    // ReceiveDamage gets the particle's ground point.
    onCollision.Invoke(Id, damage, nearest->transform().position());
    struck = true;
  }
  if (struck) SoundController::Request(hitSound);
  // Written back only when a particle was used up; otherwise they are as read.
  if (changed) system->SetParticles(m_Particles, numParticlesAlive);
}

void ParticlesCollisionNew::Reflect(eng::Fields<ParticlesCollisionNew>& f) {
  f.Field("damage", &ParticlesCollisionNew::damage)
      .Check(eng::NonNegative, "damage must be 0 or more")
      .Field("radious", &ParticlesCollisionNew::radious)
      .Field("Id", &ParticlesCollisionNew::Id)
      .Field("hitSound", &ParticlesCollisionNew::hitSound)
      .Field("killOnHit", &ParticlesCollisionNew::killOnHit)
      .Field("onCollision", &ParticlesCollisionNew::onCollision);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ParticlesCollisionNew)
