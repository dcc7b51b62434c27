#include "game/weapons/rocket_effect.h"

#include <gtest/gtest.h>

#include "engine/services/object_pool.h"
#include "tests/support/enemy_world.h"

namespace game {
namespace {

using testing_support::EnemyWorld;

int ShownBlasts(eng::World& world) {
  int n = 0;
  world.ForEachEntity([&](eng::Entity& e) { n += e.name() == "RocketBlast(Clone)" && e.activeSelf(); });
  return n;
}

TEST(RocketEffectTest, ABlastHurtsEveryLiveEnemyStrictlyInReachOnceAndItsEffectReturnsToThePool) {
  EnemyWorld w;
  w.StartStage();
  EnemyData& near = w.AddEnemy({1, 0, 0}, 8);
  EnemyData& edge = w.AddEnemy({0, 0, 2.9f}, 8);
  EnemyData& out = w.AddEnemy({3, 0, 0}, 8);  // on the radius: not strictly within
  EnemyData& dead = w.AddEnemy({0, 0, -1}, 1);
  EnemyWorld::Controller(dead).ReceiveDamage("Bullet", 1);
  eng::Entity& rocket = w.world().CreateEntity("Rocket");
  auto& blast = rocket.AddComponent<RocketEffect>();
  blast.radious = 3;
  blast.damage = 4;
  blast.particles = eng::TemplateRef("Weapons/RocketBlast");
  // The height of the hit does not matter: the blast is on the ground below.
  blast.Explode("Bullet", 99, {0, 5, 0});
  EXPECT_EQ(EnemyWorld::Controller(near).life, 4);
  EXPECT_EQ(EnemyWorld::Controller(edge).life, 4);
  EXPECT_EQ(EnemyWorld::Controller(out).life, 8);
  EXPECT_EQ(EnemyWorld::Controller(dead).life, 0);
  EXPECT_EQ(w.events().Count("EnemyDie"), 1);
  ASSERT_EQ(ShownBlasts(w.world()), 1);

  // Once its particles are gone the effect waits in the pool for the next blast.
  w.Frames(240);
  EXPECT_EQ(ShownBlasts(w.world()), 0);
  eng::ObjectPool& pool = w.world().Service<eng::ObjectPool>();
  EXPECT_EQ(pool.CountInactive(blast.particles), 1);
  blast.Explode("Bullet", 99, {0, 0, 0});
  EXPECT_EQ(ShownBlasts(w.world()), 1);
  EXPECT_EQ(pool.CountInactive(blast.particles), 0);
  EXPECT_EQ(w.events().Count("EnemyDie"), 3) << "the second blast kills the two hurt ones";
}

}  // namespace
}  // namespace game
