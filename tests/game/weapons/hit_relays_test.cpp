// The relays that turn particles, blasts and trigger contacts into calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "game/weapons/collision_target.h"
#include "game/weapons/particles_coliision.h"
#include "game/weapons/particles_collision_new.h"
#include "game/weapons/rocket_effect.h"
#include "game/weapons/trigger_target.h"
#include "game/weapons/trigger_tracker.h"
#include "tests/support/enemy_world.h"

namespace game {
namespace {

using testing_support::EnemyWorld;

// A particle system with its relay on one entity, under the test's full control: nothing is
// emitted unless Emit places it.
struct Stream {
  explicit Stream(EnemyWorld& w, bool killOnHit) {
    eng::Entity& e = w.world().CreateEntity("Stream");
    ps = &e.AddComponent<eng::ParticleSystem>();
    // Makes the position given to Emit a world position, whatever the entity's own place.
    ps->main.simulationSpace = eng::SimulationSpace::World;
    // Keeps the system from adding particles of its own, which would upset the damage and the
    // particle counts.
    ps->emission.enabled = false;
    hits = &e.AddComponent<ParticlesCollisionNew>();
    hits->killOnHit = killOnHit;
    hits->damage = 2;
    w.Frames(1);  // starts: the relay takes its system
  }
  // One live particle of size 0.5 (it reaches 1 unit) at `at`.
  void Emit(eng::Vec3 at) {
    eng::ParticleSystem::Particle p;
    p.position = at;
    // Ten seconds outlast the tests, so a particle that is gone was spent on a hit.
    p.startLifetime = p.remainingLifetime = 10;
    p.size = 0.5f;
    ps->SetParticles({p});
  }
  eng::ParticleSystem* ps;
  ParticlesCollisionNew* hits;
};

TEST(ParticlesCollisionNewTest, AParticleDamagesTheNearestEnemyWithinTwiceItsSize) {
  EnemyWorld w;
  // The particle reaches 1 unit. Enemies at 0.6 and 0.8 are both within it, so only the choice of
  // the nearest spares the second; the third, at exactly 1, shows that the limit itself is out of
  // reach.
  EnemyData& nearer = w.AddEnemy({0.6f, 0, 0}, 10);
  EnemyData& farther = w.AddEnemy({-0.8f, 0, 0}, 10);
  EnemyData& outOfReach = w.AddEnemy({0, 0, 1.0f}, 10);  // exactly twice the size away
  w.StartStage();
  Stream s(w, /*killOnHit=*/false);
  std::vector<eng::Vec3> reported;
  s.hits->onCollision.AddListener([&](std::string, float, eng::Vec3 p) { reported.push_back(p); });
  s.Emit({0, 3, 0});  // height does not count
  // Called directly, so exactly one pass is made and no frame moves the particle first.
  s.hits->Update();
  EXPECT_EQ(nearer.controller()->life, 8);
  EXPECT_EQ(farther.controller()->life, 10);
  EXPECT_EQ(outOfReach.controller()->life, 10);
  ASSERT_EQ(reported.size(), 1u);
  // The point reported is the enemy's position, not the particle's, which is 3 units up.
  EXPECT_EQ(reported[0], nearer.transform().position());
  EXPECT_EQ(s.ps->particleCount(), 0) << "spent on its hit";
}

TEST(ParticlesCollisionNewTest, WithKillOnHitAParticleFliesOnAndHitsEveryFrame) {
  EnemyWorld w;
  EnemyData& e = w.AddEnemy({0, 0, 0}, 10);
  w.StartStage();
  Stream s(w, /*killOnHit=*/true);
  s.Emit({0.5f, 0, 0});
  s.hits->Update();
  s.hits->Update();
  // Two passes at 2 damage each: 10 - 4 = 6.
  EXPECT_EQ(e.controller()->life, 6);
  EXPECT_EQ(s.ps->particleCount(), 1);
  // A system simulating in its own space is measured where its particles are
  // in the world.
  s.ps->main.simulationSpace = eng::SimulationSpace::Local;
  // The particle's stored (0.5, 0, 0) now counts from the entity, which puts it at x = 20.5, far
  // from the enemy. Read as a world position it would hit again and leave 4.
  s.ps->transform().SetPosition({20, 0, 0});
  s.hits->Update();
  EXPECT_EQ(e.controller()->life, 6);
}

TEST(RocketEffectTest, ABlastDamagesEveryLiveEnemyInItsRadiusOnceWithoutHitEffects) {
  EnemyWorld w;
  EnemyData& centre = w.AddEnemy({10, 0, 10}, 10, true);
  EnemyData& edge = w.AddEnemy({12.9f, 0, 10}, 10, true);
  EnemyData& outside = w.AddEnemy({10, 0, 13}, 10, true);
  EnemyData& immune = w.AddEnemy({10, 0, 11}, 10, true);
  // Stands 1 unit from the blast, well inside the radius, so only the missing "Rocket" id can
  // spare it.
  immune.controller()->canHit = {"Bullet"};
  for (EnemyData* d : {&centre, &edge, &outside}) d->controller()->canHit = {"Rocket"};
  w.StartStage();
  auto& rocket = w.world().CreateEntity("Rocket").AddComponent<RocketEffect>();
  rocket.radious = 3;
  rocket.damage = 4;
  rocket.Explode("Rocket", 99, {10, 5, 10});  // on the ground below the point; value unused
  // The damage comes from the component's field: 10 - 4 = 6. The enemy at 2.9 units loses as much
  // as the one at the centre, so the damage does not fade with distance.
  EXPECT_EQ(centre.controller()->life, 6);
  EXPECT_EQ(edge.controller()->life, 6);
  EXPECT_EQ(outside.controller()->life, 10);
  EXPECT_EQ(immune.controller()->life, 10);
  for (EnemyData* d : {&centre, &edge}) EXPECT_EQ(EnemyWorld::Movement(*d)->hits, 0);
}

TEST(ParticlesColiisionTest, HandsTheHitToTheFirstTaggedTargetAndReportsEitherWay) {
  EnemyWorld w;
  eng::Entity& gun = w.world().CreateEntity("Gun");
  auto& relay = gun.AddComponent<ParticlesColiision>();
  relay.target = "Enemy";
  relay.id = "Flame";
  relay.value = 3;
  int reports = 0;
  relay.onCollision.AddListener([&](std::string id, float v, eng::Vec3) {
    EXPECT_EQ(id, "Flame");
    EXPECT_EQ(v, 3);
    ++reports;
  });
  eng::Entity& struck = w.world().CreateEntity("Struck");
  // The order of the three targets matters: the relay has to pass over a wrong tag to find the
  // first match, and then stop before a second one that matches as well.
  auto& wrongTag = struck.AddComponent<CollisionTarget>();
  wrongTag.tags = {"Wall"};
  auto& first = struck.AddComponent<CollisionTarget>();
  first.tags = {"Enemy"};
  auto& second = struck.AddComponent<CollisionTarget>();
  second.tags = {"Enemy"};
  std::vector<std::string> heard;
  wrongTag.onCollisionAction.AddListener([&](std::string, float, eng::Vec3) { heard.push_back("wall"); });
  first.onCollisionAction.AddListener([&](std::string, float, eng::Vec3) { heard.push_back("first"); });
  second.onCollisionAction.AddListener([&](std::string, float, eng::Vec3) { heard.push_back("second"); });
  // Called by hand in place of a real particle hit.
  relay.OnParticleCollision(struck);
  // An entity without a target: no one hears the hit, yet it is reported, which makes the second
  // of the two reports.
  relay.OnParticleCollision(w.world().CreateEntity("Nothing"));
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  EXPECT_EQ(reports, 2);
}

TEST(TriggerTrackerTest, OnlyTheFirstMatchingTargetOfAnEntityHearsOfTheContact) {
  EnemyWorld w;
  eng::Entity& zone = w.world().CreateEntity("Zone");
  auto& tracker = zone.AddComponent<TriggerTracker>();
  tracker.target = "Player";
  std::vector<std::string> heard;
  tracker.onTriggerEnter.AddListener([&](eng::Collider* c) { heard.push_back("enter " + c->entity().name()); });
  tracker.onTriggerExit.AddListener([&](eng::Collider* c) { heard.push_back("exit " + c->entity().name()); });
  eng::Entity& hero = w.world().CreateEntity("Hero");
  auto& collider = hero.AddComponent<eng::SphereCollider>();
  // Again a target that does not match comes first, and two that do follow it.
  for (const char* name : {"pet", "first", "second"}) {
    auto& t = hero.AddComponent<TriggerTarget>();
    t.tags = {std::string(name) == "pet" ? "Pet" : "Player"};
    // `name` is captured by value because the loop variable is gone by the time the contact is
    // made.
    t.onTriggerActionEnter.AddListener([&heard, name](TriggerTracker* tt) {
      heard.push_back(std::string(name) + " in " + tt->entity().name());
    });
    t.onTriggerActionExit.AddListener([&heard, name](TriggerTracker*) { heard.push_back(std::string(name) + " out"); });
  }
  tracker.OnTriggerEnter(collider);
  tracker.OnTriggerExit(collider);
  eng::Entity& stranger = w.world().CreateEntity("Stranger");
  // The stranger has no TriggerTarget, so not even the tracker's own listener may fire; it would
  // add "enter Stranger".
  tracker.OnTriggerEnter(stranger.AddComponent<eng::SphereCollider>());
  // The order is part of the check: on entering the tracker's listeners hear first and then the
  // target, on leaving it is the other way round.
  EXPECT_EQ(heard, (std::vector<std::string>{"enter Hero", "first in Zone", "first out", "exit Hero"}));
}

}  // namespace
}  // namespace game
