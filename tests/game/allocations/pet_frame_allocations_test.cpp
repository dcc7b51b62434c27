// A pet allocates nothing per frame once warmed up: running at a zombie,
// biting it, and running after it again when it steps away.
#include <gtest/gtest.h>

#include "bench/alloc_counter.h"
#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_manager.h"
#include "game/pets/follow.h"
#include "tests/support/enemy_world.h"

namespace {

TEST(PetFrameAllocations, AHuntingPetAllocatesNothingPerFrame) {
  testing_support::EnemyWorld w;
  game::GameManager manager;
  game::GameManager::instance = &manager;
  w.AddPlayer({0, 0, 0}, /*invencible=*/true);
  manager.inStage = true;
  w.StartStage();

  eng::Entity& pet = w.world().CreateEntity("Pet");
  pet.transform().SetPosition({0, 0, -3});
  auto& rb = pet.AddComponent<eng::Rigidbody>();
  rb.useGravity = false;
  rb.constraints = eng::kFreezePositionY | eng::kFreezeRotation;
  pet.AddComponent<eng::SphereCollider>().radius = 0.3f;
  auto& anim = pet.AddComponent<eng::Animator>();
  for (const char* name : {"Walk", "Attack", "Run", "Idle"})
    anim.parameters.push_back({name, eng::Animator::ParameterType::Trigger});
  anim.parameters.push_back({"InputY", eng::Animator::ParameterType::Float});
  auto& follow = pet.AddComponent<game::Follow>();
  follow.rb = &rb;
  follow.normal.speed = 6;
  follow.high.speed = 9;
  follow.biteHeight = 0.5f;

  // Out of reach at first: the warm-up starts with the pet walking.
  game::EnemyData& zombie = w.AddEnemy({0, 0, 40}, 1000);
  zombie.entity().SetLayer(9);
  // A body of its own, as the shipped zombies have: moving it is then not a
  // rebuild of the static scene.
  auto& kinematic = zombie.entity().AddComponent<eng::Rigidbody>();
  kinematic.isKinematic = true;
  kinematic.useGravity = false;
  auto& body = zombie.entity().AddComponent<eng::CapsuleCollider>();
  body.radius = 0.4f;
  body.height = 2.4f;
  body.center = {0, 1.2f, 0};
  testing_support::EnemyWorld::Controller(zombie).canHit = {"Pet"};

  auto round = [&] {
    zombie.transform().SetPosition({0, 0, 40});
    w.Frames(30);  // walking, then running after it
    zombie.transform().SetPosition({4, 0, 12});
    w.Frames(150);  // running and biting
  };
  round();
  round();
  const long before = bench::AllocationCount();
  round();
  EXPECT_EQ(bench::AllocationCount() - before, 0);
  EXPECT_LT(testing_support::EnemyWorld::Controller(zombie).life, 1000) << "it was bitten";
  game::GameManager::instance = nullptr;
}

}  // namespace
