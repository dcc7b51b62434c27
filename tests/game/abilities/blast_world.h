#pragma once
// A bare World for ability tests: the enemy registry with bare enemies, the
// global entity (the progress record names the current ability) and one
// character-like body carrying a HabilityManager with a single hand-built
// HabilityGlobal. Its reference scale is 2, so the blast radius equals the
// ring's size; its blast look is a short burst that stops by itself.
#include <string>

#include "engine/core/entity.h"
#include "engine/math/vector.h"
#include "game/abilities/hability_global.h"
#include "game/abilities/hability_manager.h"
#include "tests/support/enemy_world.h"

namespace testing_support {

class BlastWorld {
 public:
  static constexpr float kFrame = EnemyWorld::kFrame;

  explicit BlastWorld(uint64_t seed = 1);

  EnemyWorld& enemies() { return enemies_; }
  eng::World& world() { return enemies_.world(); }
  EventRecorder& events() { return enemies_.events(); }
  game::HabilityManager& manager() { return *manager_; }
  game::HabilityGlobal& ability() { return *ability_; }
  eng::Entity& body() { return *body_; }
  eng::Entity& charge() { return *ability_->normalParticles.get(); }
  eng::Entity& effect() { return *ability_->effectParticles.get(); }

  // A registered enemy with a lot of life (so hits can be counted) and a
  // movement that counts its stops; it takes "Hability" damage unless told not to.
  game::EnemyData& AddEnemy(eng::Vec3 at, bool takesHability = true);
  static float Hits(game::EnemyData& enemy, float damage);

  void Raise(const std::string& name);
  void Frames(int n) { enemies_.Frames(n); }
  // Runs frames until "ExplodeEnd" has been raised once more, at most
  // `limit` seconds; false when it did not come.
  bool UntilExplodeEnd(float limit = 3);

 private:
  EnemyWorld enemies_;
  eng::Entity* body_ = nullptr;
  game::HabilityManager* manager_ = nullptr;
  game::HabilityGlobal* ability_ = nullptr;
};

}  // namespace testing_support
