#include "game/weapons/rocket_effect.h"

#include <vector>

#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"

namespace game {

void RocketEffect::Explode(const std::string& id, float /*value*/, eng::Vec3 position) {
  const eng::Vec3 ground{position.x, 0, position.z};
  if (particles) particles.Instantiate(ground, eng::Quat::identity());
  EnemyManager* registry = EnemyManager::instance;
  if (!registry) return;
  // Its own list: a death in the blast may set off another blast.
  std::vector<EnemyData*> hit;
  registry->GetEnemies(ground, radious, hit);
  for (EnemyData* enemy : hit)
    if (EnemyController* c = enemy->controller()) c->ReceiveDamage(id, damage);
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
