/*
 * Checks the registry of enemies: its range queries, its count of deaths, its timed states, and
 * the pass that drives movements and hurts the player. The tests build an EnemyWorld, add enemies,
 * call StartStage so that the registry begins to answer and to drive, then step whole frames and
 * look at the result. Deaths are read back from the recorded events, steering from the counters of
 * a probe movement. Random queries are compared with a slow search over the same list, which also
 * fixes the order expected among equal distances.
 */
#include "game/enemies/enemy_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/number_format.h"
#include "game/core/event_manager.h"
#include "tests/support/enemy_world.h"

namespace game {
namespace {

using testing_support::EnemyWorld;

// The registry's answer by its plain definition: every registered enemy in
// registry order, kept when alive and strictly within range, inserted before
// the first one strictly farther away.
std::vector<EnemyData*> PlainQuery(const EnemyManager& registry, eng::Vec3 p, float range) {
  std::vector<EnemyData*> out;
  // Runs parallel to out: each entry is the squared distance of the enemy at the same index, so
  // the two inserts below must use the same position.
  std::vector<float> distances;
  // Written as !(range > 0) so that NaN, which fails this comparison too, is turned away along
  // with zero and negative ranges.
  if (!registry.process || !(range > 0)) return out;
  for (const eng::Ref<EnemyData>& ref : registry.enemies) {
    EnemyData* d = ref.get();
    if (d->controller()->life <= 0) continue;
    const float s = (p - d->transform().position()).sqrMagnitude();
    if (!(range * range > s)) continue;
    // Stops at the first entry strictly farther away, so equals keep registry order: with
    // distances 1, 4, 4, 9 a new 4 goes in at index 3, behind both other 4s.
    size_t at = 0;
    while (at < distances.size() && !(distances[at] > s)) ++at;
    distances.insert(distances.begin() + static_cast<std::ptrdiff_t>(at), s);
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), d);
  }
  return out;
}

// Asks 30 rounds of 20 random queries and changes the crowd between rounds, so a grid that misses
// a move or a death differs from the plain search.
TEST(EnemyManagerTest, QueriesFromTheGridMatchThePlainDefinition) {
  EnemyWorld w(11);
  eng::Random& random = w.world().random();
  // Whole and half coordinates put many enemies at exactly equal distances,
  // on cell borders (multiples of the cell size) and at exactly the range.
  auto spot = [&] {
    return eng::Vec3{static_cast<float>(random.Range(-40, 41)) * 0.5f, 0,
                     static_cast<float>(random.Range(-40, 41)) * 0.5f};
  };
  std::vector<EnemyData*> all;
  for (int i = 0; i < 400; ++i) all.push_back(&w.AddEnemy(spot()));
  w.StartStage();
  std::vector<EnemyData*> got;
  int ties = 0, nonEmpty = 0;
  for (int round = 0; round < 30; ++round) {
    for (int q = 0; q < 20; ++q) {
      const eng::Vec3 at = spot();
      // Steps of a half starting at 0, a range that must find nobody; the quarter added to every
      // third query gives ranges between those steps.
      const float range = static_cast<float>(random.Range(0, 13)) * 0.5f + (q % 3 == 0 ? 0.25f : 0);
      w.registry().GetEnemies(at, range, got);
      const std::vector<EnemyData*> want = PlainQuery(w.registry(), at, range);
      // The vectors are compared element by element, so a wrong order among ties fails just as a
      // wrong set does. got is reused, so a query must also drop what the last one left in it.
      ASSERT_EQ(got, want) << "round " << round << " query at " << at.x << ", " << at.z << " range " << range;
      nonEmpty += !want.empty();
      // want is sorted by distance, so equal distances sit side by side and comparing neighbours
      // finds them.
      for (size_t k = 1; k < want.size(); ++k)
        ties += (want[k]->transform().position() - at).sqrMagnitude() ==
                (want[k - 1]->transform().position() - at).sqrMagnitude();
    }
    // Between rounds enemies walk a little, some jump, some die, some go.
    for (EnemyData* d : all) {
      if (!d->registered()) continue;
      eng::Transform& t = d->transform();
      if (random.Range(0, 10) == 0)
        t.SetPosition(spot());
      else
        t.SetPosition(t.position() + eng::Vec3{random.Range(-0.1f, 0.1f), 0, random.Range(-0.1f, 0.1f)});
    }
    // Up to five deaths a round: k = 1 and 3 die through ReceiveDamage, while k = 0, 2 and 4 only
    // have their life set to 0, which a query must notice by itself.
    for (int k = 0; k < 5; ++k) {
      EnemyData* d = all[static_cast<size_t>(random.Range(0, static_cast<int>(all.size())))];
      if (!d->registered()) continue;
      if (k % 2)
        EnemyWorld::Controller(*d).ReceiveDamage("Bullet", 1);
      else
        d->controller()->life = 0;  // dead, not yet reported
    }
    // Comes after the moves and before the next queries, so the registry has one frame to take in
    // the new positions.
    w.Frames(1);
  }
  EXPECT_GT(ties, 20) << "the sets must hold ties to test their order";
  EXPECT_GT(nonEmpty, 300);
}

// The squared distances are 1 for the dead one, then 16, 24.9001 and 25. Range 5 wants less than
// 25 and shuts the last one out; range 5.01 allows up to 25.1001 and lets it in.
TEST(EnemyManagerTest, RangeIsStrictTheDeadAreLeftOutAndNothingAnswersOutsideAStage) {
  EnemyWorld w;
  EnemyData& at5 = w.AddEnemy({5, 0, 0});
  EnemyData& at499 = w.AddEnemy({0, 0, 4.99f});
  EnemyData& dead = w.AddEnemy({1, 0, 0});
  EnemyData& high = w.AddEnemy({0, 4, 0});  // distances are measured in 3-D
  dead.controller()->life = 0;
  std::vector<EnemyData*> got;
  w.registry().GetEnemies({}, 5, got);
  EXPECT_TRUE(got.empty()) << "no stage runs yet";
  w.StartStage();
  w.registry().GetEnemies({}, 5, got);
  EXPECT_EQ(got, (std::vector<EnemyData*>{&high, &at499}));
  w.registry().GetEnemies({}, 5.01f, got);
  EXPECT_EQ(got, (std::vector<EnemyData*>{&high, &at499, &at5}));
  // got still holds three enemies here, so a refused range must empty it too. The sign of -5 has
  // to be looked at before squaring: 25 would let two enemies through.
  for (float bad : {0.0f, -5.0f, std::nanf("")}) {
    w.registry().GetEnemies({}, bad, got);
    EXPECT_TRUE(got.empty()) << bad;
  }
}

TEST(EnemyManagerTest, DeathsReportTheShareKilledAndLateEnemiesCountIn) {
  EnemyWorld w;
  std::vector<EnemyData*> first;
  for (int i = 0; i < 10; ++i) first.push_back(&w.AddEnemy({static_cast<float>(i), 0, 0}));
  EXPECT_EQ(first[0]->data.id, "e_1");
  EXPECT_EQ(first[9]->data.id, "e_10");
  w.StartStage();
  for (int i = 0; i < 10; ++i) {
    // Clearing before each death makes the counts below belong to that death alone.
    w.events().Clear();
    EnemyWorld::Controller(*first[static_cast<size_t>(i)]).ReceiveDamage("Bullet", 5);
    ASSERT_EQ(w.events().Count("EnemyDie"), 1);
    EXPECT_EQ(*w.events().Last("EnemyDie")->payload, first[static_cast<size_t>(i)]->data.id);
    EXPECT_EQ(w.events().Count("Vibrate"), 1);
    ASSERT_EQ(w.events().Count("UpdateBar"), 1);
    const auto bar = eng::ParseFloat(*w.events().Last("UpdateBar")->payload);
    ASSERT_TRUE(bar);
    EXPECT_NEAR(*bar, 0.1f * static_cast<float>(i + 1), 1e-6f);
  }
  EXPECT_EQ(w.registry().enemiesDead.size(), 10u);
  // enemiesDead keeps the order of dying, and the loop kills in order of registration, so index 3
  // is the fourth enemy.
  EXPECT_EQ(w.registry().enemiesDead[3].get(), &first[3]->entity());

  // A second stage of 10; a horde of 10 joins before anyone dies.
  w.registry().ClearEnemies();
  std::vector<EnemyData*> stage;
  for (int i = 0; i < 10; ++i) stage.push_back(&w.AddEnemy({0, 0, static_cast<float>(i)}));
  w.StartStage();
  EXPECT_EQ(stage[0]->data.id, "e_1") << "a new level numbers from 1 again";
  std::vector<EnemyData*> horde;
  for (int i = 0; i < 10; ++i) horde.push_back(&w.AddEnemy({3, 0, static_cast<float>(i)}));
  EXPECT_EQ(horde[0]->data.id, "e_11");
  // Enemies that join during a stage raise the total: 10 + 10 = 20, so the first death moves the
  // bar to 1/20 and not to 1/10.
  EXPECT_EQ(w.registry().totalEnemies, 20);
  w.events().Clear();
  EnemyWorld::Controller(*horde[4]).ReceiveDamage("Bullet", 1);
  // The payload is compared as text, so the expected number is built from the same float steps; a
  // literal 0.05f could differ in its last bits.
  EXPECT_EQ(*w.events().Last("UpdateBar")->payload, eng::FormatFloat(1 - 19.0f / 20.0f));

  // A report for nobody still vibrates and reports.
  w.events().Clear();
  // No enemy has this id, so the list stays at 19 and the bar repeats its last value.
  EventManager::instance().InvokeEvent("EnemyDie", "e_999");
  EXPECT_EQ(w.events().Count("Vibrate"), 1);
  EXPECT_EQ(*w.events().Last("UpdateBar")->payload, eng::FormatFloat(1 - 19.0f / 20.0f));
  EXPECT_EQ(w.registry().enemies.size(), 19u);
}

// Two states are set at once but only one may count down at a time: first the freeze, 1 / 0.02 =
// 50 steps, then the stun, 0.1 / 0.02 = 5. Go is expected once at the end of each, and
// CheckMovement not before both are over.
TEST(EnemyManagerTest, TimedStatesCountDownByPhysicsStepsOncePerFrameOneAtATime) {
  EnemyWorld w;
  w.AddPlayer({0, 0, 0}, /*invencible=*/true);
  EnemyData& e = w.AddEnemy({0, 0, 10}, 1, /*withMovement=*/true);
  eng::Entity& marker = w.world().CreateEntity("FreezeMarker");
  e.data.freezePart = &marker;
  w.StartStage();
  w.Frames(1);
  ASSERT_TRUE(e.data.move) << "chasing before the freeze";
  // An ability freezes for 1 s and stuns for 0.1 s at once.
  e.data.freeze = true;
  e.data.freezeTime = 1;
  e.data.stun = true;
  e.data.stunTime = 0.1f;
  e.data.movement->Stop();
  e.ShowFreeze(true);
  auto* m = EnemyWorld::Movement(e);
  const size_t checks = m->checks.size();
  int thawedAt = 0;
  // thawedAt stays 0 when the freeze outlasts all 60 frames, and the check against 50 then fails.
  for (int frame = 1; frame <= 60 && !thawedAt; ++frame) {
    w.Frames(1);
    if (!e.data.freeze) thawedAt = frame;
  }
  // 0.02 s per frame: 1 s lasts about 50 frames (0.83 s at 60 fps); float
  // steps may leave a sliver for one more.
  EXPECT_NEAR(thawedAt, 50, 1);
  EXPECT_EQ(m->goes, 1);
  EXPECT_FALSE(marker.activeSelf());
  EXPECT_TRUE(e.data.stun) << "the stun waited for the freeze";
  EXPECT_TRUE(e.data.move) << "states leave the chase flag as it was";
  EXPECT_EQ(m->checks.size(), checks) << "no steering while a state runs";
  w.Frames(5);
  EXPECT_FALSE(e.data.stun);
  EXPECT_EQ(m->goes, 2);
  w.Frames(1);
  EXPECT_GT(m->checks.size(), checks) << "the chase resumes";
}

TEST(EnemyManagerTest, PassChasesWithinActivationRangeButNotWithinKillDistance) {
  EnemyWorld w;
  w.AddPlayer({0, 0, 0});
  EnemyData& close = w.AddEnemy({0.5f, 0, 0}, 1, true);   // 0.25 < 0.75
  EnemyData& near = w.AddEnemy({0, 0, 10}, 1, true);
  EnemyData& far = w.AddEnemy({0, 0, 40}, 1, true);       // ToMoveDistance is 30
  EnemyData& dead = w.AddEnemy({0, 0, 5}, 1, true);
  dead.controller()->life = 0;
  w.StartStage();
  // Init reaches the dead and the distant one as well: starting a stage looks at neither life nor
  // distance.
  for (EnemyData* d : {&close, &near, &far, &dead}) EXPECT_EQ(EnemyWorld::Movement(*d)->inits, 1);
  w.Frames(3);
  EXPECT_TRUE(EnemyWorld::Movement(close)->checks.empty());
  EXPECT_FALSE(close.data.move);
  ASSERT_EQ(EnemyWorld::Movement(near)->checks.size(), 3u);
  EXPECT_FLOAT_EQ(EnemyWorld::Movement(near)->checks[0], 100) << "the squared distance";
  EXPECT_TRUE(near.data.move);
  EXPECT_GE(EnemyWorld::Movement(near)->rotations, 3);
  // A frame is shorter than the 0.02 s physics step, so three frames need not bring three steps.
  EXPECT_GE(EnemyWorld::Movement(near)->fixedUpdates, 1);
  EXPECT_TRUE(EnemyWorld::Movement(far)->checks.empty());
  EXPECT_TRUE(EnemyWorld::Movement(dead)->checks.empty());
  EXPECT_EQ(EnemyWorld::Movement(dead)->fixedUpdates, 0);
  // Walking away ends the chase.
  near.transform().SetPosition({0, 0, 31});
  w.Frames(1);
  EXPECT_FALSE(near.data.move);
}

TEST(EnemyManagerTest, AnEnemyWithinKillDistanceHurtsThePlayerInEveryPass) {
  EnemyWorld w;
  Player& player = w.AddPlayer({0, 0, 0});
  player.life = 3;
  EnemyData& close = w.AddEnemy({0.5f, 0, 0}, 1, true);
  w.StartStage();
  w.Frames(1);
  EXPECT_EQ(player.life, 2);
  EXPECT_TRUE(player.checking) << "an enemy within weapon range wakes the aimers";
  w.Frames(1);
  EXPECT_EQ(player.life, 1);
  // Three more passes at life 1: the first takes the last life, and the other two must neither go
  // below 0 nor report a second death.
  w.Frames(3);
  EXPECT_EQ(player.life, 0);
  EXPECT_EQ(w.events().Count("PlayerDead"), 1) << "a dead player is invincible";
  EXPECT_TRUE(EnemyWorld::Movement(close)->checks.empty());
}

// The registry calls movements through plain pointers: one destroyed on its
// own (the sanitizer sees any later call) leaves its enemy registered, still.
TEST(EnemyManagerTest, AMovementDestroyedOnItsOwnIsNeverCalledAgain) {
  EnemyWorld w;
  w.AddPlayer({0, 0, 0});
  EnemyData& e = w.AddEnemy({0, 0, 10}, 1, true);
  w.StartStage();
  w.Frames(1);
  // Shows that the registry did call this movement; without that, its silence after Destroy would
  // prove nothing.
  ASSERT_FALSE(EnemyWorld::Movement(e)->checks.empty());
  w.world().Destroy(*EnemyWorld::Movement(e));
  w.Frames(3);
  EXPECT_EQ(w.registry().enemies.size(), 1u);
  // The flag stays as the last chase left it, so a set move does not mean that a movement still
  // exists.
  EXPECT_TRUE(e.data.move);
}

TEST(EnemyManagerTest, AnEnemyGoingAwayLeavesTheRegistry) {
  EnemyWorld w;
  EnemyData& a = w.AddEnemy({1, 0, 0});
  EnemyData& b = w.AddEnemy({2, 0, 0});
  w.StartStage();
  w.world().Destroy(a.entity());
  w.Frames(1);
  ASSERT_EQ(w.registry().enemies.size(), 1u);
  std::vector<EnemyData*> got;
  w.registry().GetEnemies({}, 10, got);
  EXPECT_EQ(got, (std::vector<EnemyData*>{&b}));
  w.registry().AddEnemy(b.entity());
  EXPECT_EQ(w.registry().enemies.size(), 1u) << "registering twice keeps one entry";
}

}  // namespace
}  // namespace game
