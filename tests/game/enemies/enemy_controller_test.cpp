/*
 * Puts zombies from the shipped templates through damage, death, pooling and state changes, and
 * checks what they show and report. Most tests wrap a walker whose movement is swapped for a
 * probe, so pushes and disabling can be counted without real steering. Damage goes in through the
 * controller; its results are read from the entity, the enemy registry and the recorded events.
 * The pooling tests end the stage and spawn again, relying on getting the same entity back, so
 * pointers taken earlier still describe the new zombie.
 */
#include "game/enemies/enemy_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/services/object_pool.h"
#include "game/core/game_global.h"
#include "game/core/global_variables.h"
#include "tests/support/enemy_world.h"

namespace game {
namespace {

using testing_support::EnemyWorld;
using testing_support::ProbeMovement;

// A walker from the shipped template, with a movement that records its calls.
struct Walker {
  // The controller and the data each hold their own movement pointer, so both must be set to the
  // probe; with one left over, part of the calls would go to the template's movement and not be
  // recorded.
  explicit Walker(EnemyWorld& w, eng::Vec3 at = {0, 0, 5}) {
    entity = &w.SpawnEnemy("Enemies/Walker", at);
    data = entity->GetComponent<EnemyData>();
    controller = entity->GetComponent<EnemyController>();
    movement = &entity->AddComponent<ProbeMovement>();
    controller->movement = movement;
    data->data.movement = movement;
  }
  eng::Entity* entity;
  EnemyData* data;
  EnemyController* controller;
  ProbeMovement* movement;
};

// Hit effects showing now (pooled copies put away stay, inactive).
int HitEffects(eng::World& world) {
  int n = 0;
  world.ForEachEntity([&](eng::Entity& e) {
    // The condition is a bool added as 0 or 1. Copies already marked for destruction are left out,
    // as they no longer count as showing.
    n += e.name() == "HitEffect(Clone)" && e.activeSelf() && !e.destroyRequested();
  });
  return n;
}

TEST(EnemyControllerTest, TheTenthHitKillsOnceAndUnacceptedSourcesDoNothing) {
  EnemyWorld w;
  Walker z(w);
  // MaxLife and life are set together so the count is exact: nine hits of 1 leave 1 life, and the
  // tenth brings it to 0.
  z.controller->MaxLife = z.controller->life = 10;
  w.StartStage();
  // Sources this zombie does not take: no damage, no hit effect, no push.
  for (const char* id : {"Pet2", "bullet", ""}) {
    z.controller->ReceiveDamage(id, 5, {0, 1, 4});
    z.controller->ReceiveDamage(id, 5);
  }
  EXPECT_EQ(z.controller->life, 10);
  EXPECT_EQ(z.movement->hits, 0);
  EXPECT_EQ(HitEffects(w.world()), 0);

  // These nine hits carry no point, so they take life but do not push. That is why the probe
  // counts 2 at the end, from the two later hits that have one.
  for (int i = 0; i < 9; ++i) z.controller->ReceiveDamage("Bullet", 1);
  EXPECT_EQ(w.events().Count("EnemyDie"), 0);
  EXPECT_TRUE(z.controller->GR->activeSelf());
  z.controller->ReceiveDamage("Bullet", 1, {0, 1, 4});
  // This second hit lands on a zombie that is already dead. It must not raise EnemyDie again or
  // take the zombie off the registry twice, yet it still reaches the movement.
  z.controller->ReceiveDamage("Bullet", 1, {0, 1, 4});
  EXPECT_EQ(w.events().Count("EnemyDie"), 1);
  EXPECT_EQ(*w.events().Last("EnemyDie")->payload, "e_1");
  EXPECT_FALSE(z.controller->GR->activeSelf());
  EXPECT_FALSE(z.controller->coll->enabled());
  EXPECT_TRUE(z.controller->particle->activeSelf()) << "the death effect shows";
  EXPECT_EQ(z.movement->disabled.back(), true);
  EXPECT_EQ(z.movement->hits, 2) << "hits on the dead still push";
  EXPECT_TRUE(w.registry().enemies.empty());
}

TEST(EnemyControllerTest, HitEffectsAreSpacedButEveryHitPushes) {
  EnemyWorld w;
  Walker z(w);
  z.controller->MaxLife = z.controller->life = 100;
  w.Frames(30);  // past the first hitTimeOut of the game's clock
  z.controller->ReceiveDamage("Bullet", 1, {0, 1, 4});
  w.Frames(6);   // 0.1 s
  z.controller->ReceiveDamage("Bullet", 1, {0, 1, 4});
  EXPECT_EQ(HitEffects(w.world()), 1);
  EXPECT_EQ(z.movement->hits, 2);
  // Twelve more frames make 18 since the first effect, or 0.3 s, which is past the spacing that
  // held the second hit's effect back at 0.1 s. The first effect is still alive then, so two show.
  w.Frames(12);
  z.controller->ReceiveDamage("Bullet", 1, {0, 1, 4});
  EXPECT_EQ(HitEffects(w.world()), 2);
  // The effect takes the body's colour and goes back to its pool once its
  // sparks died; the next hit takes a copy from there.
  eng::Entity* effect = nullptr;
  // Both copies are active here and came from the same body, so it does not matter which of them
  // the loop keeps.
  w.world().ForEachEntity([&](eng::Entity& e) {
    if (e.name() == "HitEffect(Clone)") effect = &e;
  });
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetComponent<eng::ParticleSystem>()->main.startColor,
            z.controller->mesh->renderMaterial()->color);
  w.Frames(180);
  EXPECT_EQ(HitEffects(w.world()), 0);
  eng::ObjectPool& pool = w.world().Service<eng::ObjectPool>();
  EXPECT_EQ(pool.CountInactive(eng::TemplateRef("Enemies/HitEffect")), 2);
  z.controller->ReceiveDamage("Bullet", 1, {0, 1, 4});
  EXPECT_EQ(HitEffects(w.world()), 1);
  EXPECT_EQ(pool.CountInactive(eng::TemplateRef("Enemies/HitEffect")), 1);
  int copies = 0;
  // Counts copies whether active or not, unlike HitEffects. Two were made earlier and the last hit
  // reused one, so the total stays 2; a third would mean the pool was passed over.
  w.world().ForEachEntity([&](eng::Entity& e) { copies += e.name() == "HitEffect(Clone)"; });
  EXPECT_EQ(copies, 2) << "no new copy while one waits in the pool";
}

TEST(EnemyControllerTest, SizeColourAndKillDistanceFollowLife) {
  EnemyWorld w;
  GlobalVariables& settings = *GameGlobal::Instance().global;
  // A straight curve from (0, 0) to (1, 1) returns its input, so the expected sizes do not depend
  // on the shipped curve. It is set on the settings both walkers share.
  settings.enemyScale = eng::AnimationCurve::Linear(0, 0, 1, 1);
  Walker strong(w), weak(w, {3, 0, 5});
  for (Walker* z : {&strong, &weak}) z->controller->scaleBase = 0.6f;
  struct Case {
    Walker* z;
    // Life 1 gives the base size 0.6 and life 30 gives six times that, 3.6. Both kill distances
    // are 0.75 times the size squared: 0.75 * 12.96 = 9.72 and 0.75 * 0.36 = 0.27.
    float life, size, kill;
  } cases[] = {{&strong, 30, 3.6f, 9.72f}, {&weak, 1, 0.6f, 0.27f}};
  for (const Case& c : cases) {
    c.z->controller->life = c.life;
    // Life is written directly here, not through damage, so the look has to be refreshed by hand
    // before it is read.
    c.z->controller->UpdateGR();
    EXPECT_NEAR(c.z->entity->transform().localScale().x, c.size, 1e-5f) << c.life;
    EXPECT_NEAR(c.z->data->data.distanceToKill, c.kill, 1e-5f) << c.life;
    // Maps life 1..30 to 0..1. The gradient is read backwards: life 30 takes the colour at 0 and
    // life 1 the colour at 1.
    const float t = (c.life - 1) / 29;
    EXPECT_EQ(c.z->controller->mesh->renderMaterial()->color, settings.enemyGradient.Evaluate(1 - t));
  }
  // Each body has its own colour; the shared material stays as it was.
  EXPECT_NE(strong.controller->mesh->renderMaterial()->color, weak.controller->mesh->renderMaterial()->color);
  const eng::MeshRenderer& body = *strong.controller->mesh;
  EXPECT_TRUE(body.hasOwnMaterial());
  EXPECT_NE(body.sharedMaterial->color, body.renderMaterial()->color);
}

TEST(EnemyControllerTest, APooledEnemyComesBackWholeAfterDying) {
  EnemyWorld w;
  Walker z(w);
  const float maxLife = z.controller->MaxLife;
  w.StartStage();
  // The freeze is set before the kill so that the respawn has something to clear; otherwise the
  // freeze checks below would pass on untouched defaults.
  z.data->data.freeze = true;
  z.data->data.freezeTime = 3;
  z.controller->ReceiveDamage("Bullet", maxLife);
  ASSERT_FALSE(z.controller->GR->activeSelf());
  w.registry().StageEnd();  // back to the pool
  EXPECT_FALSE(z.entity->activeSelf());
  eng::Entity& again = w.SpawnEnemy("Enemies/Walker", {1, 0, 1});
  // Everything below reads through pointers taken from the first spawn, so it means something only
  // if this is the same entity.
  ASSERT_EQ(&again, z.entity) << "the pool hands the same body out again";
  EXPECT_EQ(z.controller->life, maxLife);
  EXPECT_TRUE(z.controller->GR->activeSelf());
  EXPECT_TRUE(z.controller->coll->enabled());
  EXPECT_FALSE(z.controller->particle->activeSelf());
  EXPECT_FALSE(z.data->data.freeze);
  EXPECT_EQ(z.data->data.freezeTime, 0);
  EXPECT_EQ(z.movement->disabled.back(), false);
  EXPECT_EQ(z.data->data.id, "e_1") << "a new stage numbers from 1";
}

// The reach of a zombie follows its size in every stage, not only the first:
// the pool's second copy must be as big and as deadly as the first.
TEST(EnemyControllerTest, APooledEnemyKeepsItsSizeAndReach) {
  struct Case {
    const char* kind;
    float reach;  // units, the root of the squared kill distance
    float tolerance;
  } cases[] = {{"Enemies/Walker", 0.73f, 0.01f}, {"Enemies/Runner", 0.61f, 0.01f}, {"Enemies/Brute", 1.4f, 0.05f}};
  for (const Case& c : cases) {
    EnemyWorld w;
    eng::Entity& first = w.SpawnEnemy(c.kind, {0, 0, 5});
    w.Frames(1);
    auto& controller = *first.GetComponent<EnemyController>();
    auto& data = first.GetComponent<EnemyData>()->data;
    const float size = first.transform().localScale().x;
    // distanceToKill is a squared distance: a reach of 0.73 is stored as about 0.53.
    EXPECT_NEAR(std::sqrt(data.distanceToKill), c.reach, c.tolerance) << c.kind << " on first use";
    w.StartStage();
    controller.ReceiveDamage("Hability", controller.MaxLife);
    w.registry().StageEnd();
    eng::Entity& again = w.SpawnEnemy(c.kind, {1, 0, 1});
    ASSERT_EQ(&again, &first) << c.kind;
    w.Frames(1);
    // Size is compared with the first use, not with a fixed number, so scaling applied again on
    // top of the old scale would show up here.
    EXPECT_FLOAT_EQ(again.transform().localScale().x, size) << c.kind;
    EXPECT_NEAR(std::sqrt(data.distanceToKill), c.reach, c.tolerance) << c.kind << " from the pool";
  }
}

// A frozen, stunned or paralysed zombie shows it, whatever its kind: each has
// three markers of its own, hidden until a state puts them up.
TEST(EnemyControllerTest, EveryKindShowsItsThreeStates) {
  for (const char* kind : {"Enemies/Walker", "Enemies/Runner", "Enemies/Brute", "Enemies/Boss",
                           "Enemies/HordeZombie"}) {
    SCOPED_TRACE(kind);
    EnemyWorld w;
    EnemyData& d = *w.SpawnEnemy(kind, {0, 0, 5}).GetComponent<EnemyData>();
    w.Frames(1);
    // The order freeze, stun, paralysed must match the branches on i below.
    const std::array<eng::Entity*, 3> markers = {d.data.freezePart.get(), d.data.stunPart.get(),
                                                 d.data.paralyzedPart.get()};
    for (size_t i = 0; i < markers.size(); ++i) {
      ASSERT_NE(markers[i], nullptr) << i;
      EXPECT_FALSE(markers[i]->activeSelf()) << i;
      EXPECT_NE(markers[i]->GetComponentInChildren<eng::ParticleSystem>(true), nullptr) << i;
    }
    for (size_t i = 0; i < markers.size(); ++i) {
      if (i == 0) d.ShowFreeze(true);
      if (i == 1) d.ShowStun(true);
      if (i == 2) d.ShowParalyzed(true);
      for (size_t j = 0; j < markers.size(); ++j) EXPECT_EQ(markers[j]->activeSelf(), i == j) << i << " " << j;
      // Without this the marker just shown would stay up into the next round and break the i == j
      // check.
      d.ClearStates();
    }
  }
}

}  // namespace
}  // namespace game
