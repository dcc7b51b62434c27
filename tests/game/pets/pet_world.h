#pragma once
// A running stage for pet tests: the enemy registry and a player's body at
// the origin from EnemyWorld, the game manager's `player` and `inStage`
// without the run it would load, zombies that stand still with a body a bite
// can touch, and pets built in code or from the shipped templates.
#include <string>

#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/pets/follow.h"
#include "tests/support/enemy_world.h"

namespace testing_support {

class PetWorld : public EnemyWorld {
 public:
  PetWorld();
  ~PetWorld();

  game::GameManager& manager() { return manager_; }
  game::Player& player() { return *player_; }
  eng::Transform& body() { return *player_->playerRotation; }

  // A pet of 6 (walking) and 9 (running) units a second, biting for 0.25
  // every 0.2 s of contact, its feet at `at`, facing +z.
  game::Follow& AddPet(eng::Vec3 at);
  // A standing zombie (registered, on the enemy layer, hurt by pets) with a
  // body 0.4 wide and 2.4 tall like the shipped ones.
  game::EnemyController& AddZombie(eng::Vec3 at, float life = 1);

  // Trigger names the pet fired since the last call, in the order of the
  // state enumeration; cleared as a pose driver would consume them.
  std::string FiredTriggers(game::Follow& pet);

 private:
  game::GameManager manager_;
  game::Player* player_ = nullptr;
};

}  // namespace testing_support
