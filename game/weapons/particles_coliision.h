#pragma once
// ParticlesColiision: on a particle-stream weapon's particle system. When
// its particles strike an entity (the physics system reports it), it hands
// the hit to that entity's first CollisionTarget carrying its tag and then
// raises its own hit event either way.
#include <cstdint>
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/weapons/hit_event.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class ParticlesColiision : public eng::Component {
  ENG_COMPONENT(ParticlesColiision)

 public:
  using MyCollisionEvent = HitEvent;

  MyCollisionEvent onCollision;
  std::string target;  // tag a struck CollisionTarget must carry
  std::string id;      // damage source id
  std::string hitSound;  // effect of each hit
  int32_t value = 1;   // damage
  eng::Ref<eng::ParticleSystem> ps;  // its own, taken at start

  void Start() override;
  void OnParticleCollision(eng::Entity& other) override;

  static void Reflect(eng::Fields<ParticlesColiision>& f);
};

}  // namespace game
