#pragma once
// A bare world of registered enemies for the fight benchmarks: no templates,
// just the components the registry reads, spread at random over a square.
#include <memory>
#include <vector>

#include "engine/core/world_api.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/player/player.h"

namespace bench {

struct EnemyField {
  EnemyField(int count, float side, uint64_t seed = 7) : world(seed) {
    registry = &world.CreateEntity("EnemyManager").AddComponent<game::EnemyManager>();
    eng::Random& random = world.random();
    for (int i = 0; i < count; ++i) {
      eng::Entity& e = world.CreateEntity("Zombie");
      e.transform().SetPosition({random.Range(-side / 2, side / 2), 0, random.Range(-side / 2, side / 2)});
      e.AddComponent<game::EnemyData>();
      auto& c = e.AddComponent<game::EnemyController>();
      c.MaxLife = 1e9f;
      c.canHit = {"Bullet"};
      registry->AddEnemy(e);
    }
    world.Tick(1.0f / 60);  // activations and starts
    registry->process = true;
  }

  // A player standing at the centre, out of reach of harm.
  game::Player& AddPlayer() {
    eng::Entity& e = world.CreateEntity("Player");
    auto& p = e.AddComponent<game::Player>();
    p.playerRotation = &e.transform();
    p.invencible = true;
    registry->player = &p;
    return p;
  }

  eng::World world;
  game::EnemyManager* registry = nullptr;
};

}  // namespace bench
