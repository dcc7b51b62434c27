// The scatter of a horde and of a boss's coins, and a horde member's warning.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_manager.h"
#include "game/enemies/boss_dead.h"
#include "game/enemies/disc_scatter.h"
#include "game/enemies/horde_behaviour.h"
#include "tests/support/enemy_world.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::EnemyWorld;
using testing_support::GameRun;
using testing_support::ProbeMovement;

// Every point within `radius` of `centre` (on its plane) and none nearer
// than `apart` to another.
void ExpectScattered(const std::vector<eng::Vec3>& points, eng::Vec3 centre, float radius, float apart) {
  // Compares each pair once, with j below i. The small tolerances cover float rounding in the
  // positions and lengths.
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].y, centre.y, 1e-5f);
    EXPECT_LE((points[i] - centre).magnitude(), radius + 1e-4f) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_GE((points[i] - points[j]).magnitude(), apart - 1e-5f) << i << "," << j;
  }
}

TEST(DiscScatterTest, TenPointsAFifthApartFillADiscOfAbout0949) {
  // The root of 0.9, about 0.949. A point rules out at most a disc of radius 0.3 around itself, so
  // nine points cover no more than 9 * 0.09 = 0.81 of the 0.9 (both times pi), and a place for the
  // tenth is left however the others fell.
  const float disc = std::sqrt(0.3f * 0.3f * 10);
  EXPECT_NEAR(disc, 0.949f, 1e-3f);
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    eng::Random random(seed);
    std::vector<eng::Vec3> useds;
    for (int i = 0; i < 10; ++i) {
      eng::Vec3 p;
      EXPECT_TRUE(DiscScatter::RandomCircle(random, {3, 1, -2}, disc, 0.3f, useds, p));
      // RandomCircle both hands the point back and appends it to useds, which is how the next call
      // knows what to keep away from.
      EXPECT_EQ(p, useds.back());
    }
    ASSERT_EQ(useds.size(), 10u);
    ExpectScattered(useds, {3, 1, -2}, disc, 0.3f);
  }
}

TEST(DiscScatterTest, AnImpossibleRequestEndsAtTheRoomiestPointTried) {
  eng::Random random(4);
  std::vector<eng::Vec3> useds{{0, 0, 0}};
  eng::Vec3 p;
  // A disc of radius 1 has no point 5 away from its centre.
  EXPECT_FALSE(DiscScatter::RandomCircle(random, {0, 0, 0}, 1, 5, useds, p));
  // Even a refused request appends a point, so the caller still gets a place for its object and
  // must look at the return value to know that the spacing was not kept.
  ASSERT_EQ(useds.size(), 2u);
  EXPECT_GT(p.magnitude(), 0.9f) << "as far from the centre as the tries went";
  EXPECT_LE(p.magnitude(), 1 + 1e-5f);
}

TEST(BossDeadTest, HidingTheBodyInAStageScattersItsCoinsAndAfterTheStageNone) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  ASSERT_NE(GameManager::instance, nullptr);
  eng::Entity& body = run.world().CreateEntity("GR");
  body.transform().SetPosition({2, 0, 5});
  auto& dead = body.AddComponent<BossDead>();
  ASSERT_EQ(dead.numOfCoins, 10);
  // The second true shows that hiding the body outside a stage does not use up or block a later
  // scatter.
  for (bool inStage : {true, false, true}) {
    body.SetActive(true);
    GameManager::instance->inStage = inStage;
    // Cleared after the body is shown again, so that only the events sent by hiding it are
    // counted.
    run.events().Clear();
    eng::LogCapture log;
    body.SetActive(false);
    if (!inStage) {
      EXPECT_EQ(run.events().Count(ev::kSpawnDrop), 0);
      continue;
    }
    std::vector<eng::Vec3> coins;
    for (const auto& e : run.events().events())
      if (e.name == ev::kSpawnDrop) coins.push_back(*eng::Vec3FromJson(*e.payload));
    EXPECT_EQ(coins.size(), 10u);
    // The disc for ten coins 0.3 apart: the root of 0.3 * 0.3 * 10, rounded up.
    ExpectScattered(coins, {2, 0, 5}, 0.949f, 0.3f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
  }
}

// A bare horde member: a record, a controller, a probe movement, a collider,
// a body and a marker.
struct Member {
  eng::Entity* entity;
  HordeBehaviour* horde;
  ProbeMovement* movement;
};

// Builds the member by hand and returns it inactive; the test starts its warning by activating it.
Member MakeMember(EnemyWorld& w, float timeToShow) {
  eng::Entity& e = w.world().CreateEntity("Member");
  // Kept inactive while the parts are added, so that the behaviour does not begin before its
  // fields below are set.
  e.SetActive(false);
  eng::Entity& gr = w.world().CreateEntity("GR", &e.transform());
  eng::Entity& alert = w.world().CreateEntity("Alert", &e.transform());
  alert.SetActive(false);
  auto& data = e.AddComponent<EnemyData>();
  auto& controller = e.AddComponent<EnemyController>();
  auto& movement = e.AddComponent<ProbeMovement>();
  auto& collider = e.AddComponent<eng::CapsuleCollider>();
  data.data.movement = &movement;
  controller.movement = &movement;
  controller.GR = &gr;
  controller.coll = &collider;
  auto& horde = e.AddComponent<HordeBehaviour>();
  horde.c = &collider;
  horde.Alert = &alert;
  horde.mesh = &gr;
  horde.timeToShow = timeToShow;
  return {&e, &horde, &movement};
}

TEST(HordeBehaviourTest, AMemberWarnsForItsTimeThenAppearsAndRegisters) {
  EnemyWorld w;
  Member m = MakeMember(w, 1.5f);
  m.entity->SetActive(true);
  EXPECT_TRUE(m.horde->Alert->activeSelf());
  EXPECT_FALSE(m.horde->mesh->activeSelf());
  EXPECT_FALSE(m.horde->c->enabled());
  // 85 frames end just before the 1.5 s are over; the 10 that follow bring it to 95 frames, or
  // 1.58 s.
  w.Frames(85);  // 1.42 s
  EXPECT_TRUE(w.registry().enemies.empty());
  EXPECT_EQ(m.movement->inits, 0);
  w.Frames(10);
  ASSERT_EQ(w.registry().enemies.size(), 1u);
  EXPECT_EQ(&w.registry().enemies[0]->entity(), m.entity);
  // No stage is started in this test, so this Init comes from the member's own appearance.
  EXPECT_EQ(m.movement->inits, 1);
  EXPECT_FALSE(m.horde->Alert->activeSelf());
  EXPECT_TRUE(m.horde->mesh->activeSelf());
  EXPECT_TRUE(m.horde->c->enabled());
}

// Each way of leaving comes after 60 frames, 1 s into a warning of 1.5 s, and must cancel the
// appearance that is still due.
TEST(HordeBehaviourTest, AMemberGoneBeforeItsTimeNeverRegisters) {
  enum class Gone { Disabled, DisabledAndBackLater, StageEnded };
  for (Gone gone : {Gone::Disabled, Gone::DisabledAndBackLater, Gone::StageEnded}) {
    EnemyWorld w;
    Member m = MakeMember(w, 1.5f);
    // The end of a stage may destroy the member, so it is held by a Ref that can be tested before
    // use at the end.
    eng::Ref<eng::Entity> ref(m.entity);
    m.entity->SetActive(true);
    w.Frames(60);
    if (gone == Gone::StageEnded) {
      EventManager::instance().InvokeEvent(ev::kEndStage);
    } else {
      m.entity->SetActive(false);
    }
    w.Frames(20);  // past the first appearance time
    if (gone == Gone::DisabledAndBackLater) {
      m.entity->SetActive(true);  // a new trip: a whole warning again
      // A timer left from the first trip would fire at frame 90, ten frames into this one, and
      // show up as an early entry. The new warning ends 90 frames after the return, between the
      // checks at 60 and at 100.
      w.Frames(60);
      EXPECT_TRUE(w.registry().enemies.empty());
      w.Frames(40);
      EXPECT_EQ(w.registry().enemies.size(), 1u);
      continue;
    }
    w.Frames(120);
    EXPECT_TRUE(w.registry().enemies.empty()) << static_cast<int>(gone);
    EXPECT_TRUE(!ref || !ref->activeSelf()) << "out of the stage";
  }
}

}  // namespace
}  // namespace game
