#pragma once
// ParticlesCollisionNew: on a particle-stream weapon's particle system. Each
// frame it tests every live particle against the enemy registry itself: a
// particle within twice its size of a live enemy (measured on the ground)
// damages the nearest one and, unless killOnHit is set, disappears. Buffers
// are kept, so a frame allocates nothing.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/particles/particle_system.h"
#include "game/weapons/hit_event.h"

namespace game {

class EnemyData;

class ParticlesCollisionNew : public eng::Component {
  ENG_COMPONENT(ParticlesCollisionNew)

 public:
  using MyCollisionEvent = HitEvent;

  eng::Ref<eng::ParticleSystem> ps;  // its own, taken at start
  std::vector<eng::ParticleSystem::Particle> m_Particles;
  float damage = 1;        // per hit
  float radious = 0.25f;   // not read
  std::string Id = "Bullet";
  std::string hitSound;  // effect of a frame with hits (one, however many struck)
  bool killOnHit = false;  // set: particles fly on through what they hit
  MyCollisionEvent onCollision;
  int numParticlesAlive = 0;

  void Start() override;
  void Update() override;

  static void Reflect(eng::Fields<ParticlesCollisionNew>& f);

 private:
  std::vector<EnemyData*> hits_;
};

}  // namespace game
