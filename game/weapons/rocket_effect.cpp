#include "game/weapons/rocket_effect.h"

#include <vector>

#include "engine/core/world_api.h"
#include "engine/services/object_pool.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"

namespace game {

namespace {

// The enemies of the outermost blast, kept for every blast of every rocket,
// so a blast allocates nothing; a blast set off by a death in another one
// walks a list of its own. Game-loop thread only.
std::vector<EnemyData*>& BlastList() {
  static std::vector<EnemyData*> list;
  return list;
}
int blastDepth = 0;

}  // namespace

void RocketEffect::Explode(const std::string& id, float /*value*/, eng::Vec3 position) {
  const eng::Vec3 ground{position.x, 0, position.z};
  // The blast's effect comes from the pool and goes back to it when done.
  if (particles) world().Service<eng::ObjectPool>().Spawn(particles, ground, eng::Quat::identity());
  EnemyManager* registry = EnemyManager::instance;
  if (!registry) return;
  std::vector<EnemyData*> nested;
  std::vector<EnemyData*>& hit = blastDepth == 0 ? BlastList() : nested;
  ++blastDepth;
  registry->GetEnemies(ground, radious, hit);
  for (EnemyData* enemy : hit)
    if (EnemyController* c = enemy->controller()) c->ReceiveDamage(id, damage);
  hit.clear();
  --blastDepth;
}

void RocketEffect::Reflect(eng::Fields<RocketEffect>& f) {
  f.Field("radious", &RocketEffect::radious)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("damage", &RocketEffect::damage)
      .Check(eng::NonNegative, "damage must be 0 or more")
      .Field("particles", &RocketEffect::particles);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::RocketEffect)
ENG_REGISTER_METHOD(game::RocketEffect, Explode)
