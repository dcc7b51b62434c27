// Hordes and the boss on a real boss map's nav mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/services/object_pool.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/generate_horde.h"
#include "game/enemies/horde_behaviour.h"
#include "game/enemies/zombie_boss.h"
#include "game/core/game_manager.h"
#include "game/levels/goal.h"
#include "game/levels/map_data.h"
#include "tests/support/enemy_world.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::EnemyWorld;
using testing_support::FirstBossLevel;
using testing_support::GameRun;

// Used both to fill the pool and to count it, so it has to be the template the shipped HordeSpawn
// takes its members from; otherwise MembersOut would stay at 0.
const eng::TemplateRef kMember("Enemies/HordeZombie");
// Room for six hordes of ten; the tests here take out three at most.
constexpr int kPreloaded = 60;

// A bare World holding the Arena (its nav mesh; its spawners do not run) and
// horde members waiting in the pool.
struct Arena {
  EnemyWorld w;
  Arena() {
    // Instantiate is given no world. `w` is a member, so it is already built when this body runs.
    eng::Instantiate(eng::TemplateRef("BossMaps/Arena"));
    w.world().Service<eng::ObjectPool>().Preload(kMember, kPreloaded);
    w.Frames(1);
  }
  // Counts what is missing from the pool: with 50 of the 60 still inactive, 10 are out. This holds
  // as long as the pool does not have to make more copies than were preloaded.
  int MembersOut() { return kPreloaded - w.world().Service<eng::ObjectPool>().CountInactive(kMember); }
  GenerateHorde& Spawner() {
    eng::Entity* e = eng::Instantiate(eng::TemplateRef("Enemies/HordeSpawn"), {}, eng::Quat::identity());
    return *e->GetComponent<GenerateHorde>();
  }
};

TEST(GenerateHordeTest, AHordeOfTenStandsApartWithinItsDiscWhereAnAgentCanStand) {
  Arena a;
  GenerateHorde& horde = a.Spawner();
  horde.radious = 0.3f;
  EXPECT_FALSE(horde.nav->enabled()) << "the agent only tests a spot";
  const eng::Vec3 at{0, 0, 0};
  ASSERT_TRUE(horde.Move(at));
  EXPECT_FALSE(horde.nav->enabled());
  EXPECT_FALSE(horde.generating);
  EXPECT_EQ(a.MembersOut(), 10);
  ASSERT_EQ(horde.useds.size(), 10u);
  for (size_t i = 0; i < horde.useds.size(); ++i) {
    // The disc grows with the spacing and the number of members: 0.3 times the square root of 10
    // is 0.949.
    EXPECT_LE((horde.useds[i] - at).magnitude(), 0.949f + 1e-3f);
    // j stays below i, so each pair is compared once. The small allowance covers float rounding.
    for (size_t j = 0; j < i; ++j) EXPECT_GE((horde.useds[i] - horde.useds[j]).magnitude(), 0.3f - 1e-5f);
  }
  // Off every mesh (beyond the walls, and below the ground): no horde.
  for (eng::Vec3 off : {eng::Vec3{40, 0, 0}, eng::Vec3{0, -30, 0}}) {
    // A refused Move must leave no trace: the agent is off again and the ten members of the first
    // horde are still the only ones out.
    EXPECT_FALSE(horde.Move(off));
    EXPECT_FALSE(horde.nav->enabled());
    EXPECT_EQ(a.MembersOut(), 10);
  }
}

TEST(GenerateHordeTest, APointWithNoRoomLeftEndsAfterItsTriesAndSaysSo) {
  EnemyWorld w;
  eng::Entity& e = w.world().CreateEntity("Spawner");
  auto& horde = e.AddComponent<GenerateHorde>();
  horde.radious = 1;
  eng::LogCapture log;
  // The first point has no neighbour to keep away from, so it is accepted without an error.
  horde.RandomCircle({}, 0.1f);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
  // No point of a disc of 0.1 lies a unit from the first one.
  horde.RandomCircle({}, 0.1f);
  // Two points in a disc of radius 0.1 are at most 0.2 apart, so a spacing of 1 cannot be met. The
  // search gives up after its tries, still adds a point, and logs one error naming the spawner's
  // entity.
  EXPECT_EQ(horde.useds.size(), 2u);
  ASSERT_EQ(log.Count(eng::LogLevel::Error), 1u);
  EXPECT_NE(log.lines()[0].text.find("GenerateHorde Spawner"), std::string::npos) << log.lines()[0].text;
}

TEST(GenerateHordeTest, ItsMembersWarnBeforeTheyRegister) {
  Arena a;
  GenerateHorde& horde = a.Spawner();
  ASSERT_TRUE(horde.Move({0, 0, 2}));
  EXPECT_TRUE(a.w.registry().enemies.empty());
  // 100 frames are 1.67 s, just past the warning.
  a.w.Frames(100);  // the shipped warning: 1.5 s
  EXPECT_EQ(a.w.registry().enemies.size(), 10u);
}

// A boss standing at `at` on the Arena, chasing while `data.move` is set.
struct Boss {
  EnemyData* data;
  ZombieBoss* boss;
};

// Builds a boss from bare components instead of a shipped template, so the test alone sets its
// timing. `first` is the chasing time before the first horde and `between` the time between later
// ones, both in seconds.
Boss MakeBoss(Arena& a, eng::Vec3 at, float first, float between) {
  eng::Entity& e = a.w.world().CreateEntity("Boss");
  e.transform().SetPosition(at);
  auto& data = e.AddComponent<EnemyData>();
  auto& boss = e.AddComponent<ZombieBoss>();
  boss.data = &data;
  boss.timeToFirstSpawn = first;
  boss.timeBetweenSpawn = between;
  boss.hordeSpawnPrefab = eng::TemplateRef("Enemies/HordeSpawn");
  return {&data, &boss};
}

TEST(ZombieBossTest, HordesComeAfterTwoSecondsOfChasingAndThenEveryFive) {
  Arena a;
  Boss b = MakeBoss(a, {0, 0, 0}, 2, 5);
  // Hordes are counted by their members, ten to each, so a horde that was only partly placed would
  // not count.
  const auto hordes = [&] { return a.MembersOut() / 10; };
  a.w.Frames(300);
  EXPECT_EQ(hordes(), 0) << "not chasing: no time counts";
  b.data->data.move = true;
  a.w.Frames(115);  // 1.92 s
  EXPECT_EQ(hordes(), 0);
  // Brings the chase to 125 frames or 2.08 s, just past the first two seconds.
  a.w.Frames(10);
  EXPECT_EQ(hordes(), 1);
  ASSERT_TRUE(b.boss->hordeSpawn);
  EXPECT_NEAR((b.boss->hordeSpawn->transform().position() - eng::Vec3{0, 0, 0}).magnitude(), 6, 0.05f)
      << "6 from the boss";
  a.w.Frames(120);  // 2 s of chasing
  b.data->data.move = false;
  a.w.Frames(600);  // out of range: does not count
  EXPECT_EQ(hordes(), 1);
  b.data->data.move = true;
  a.w.Frames(175);  // 2.92 s more: 4.92 s since the first horde
  EXPECT_EQ(hordes(), 1);
  a.w.Frames(10);
  EXPECT_EQ(hordes(), 2);
  a.w.Frames(300);
  EXPECT_EQ(hordes(), 3);
}

// The first horde comes after 0.5 s. The radius is then set so that no point can work, and 70
// frames carry the boss past the next due time of 1 s. A failed attempt leaves acum at or above 1,
// so the boss tries again in the following frame instead of waiting another second.
TEST(ZombieBossTest, APointWhereNoHordeCanStandIsTriedAgainTheNextFrame) {
  Arena a;
  Boss b = MakeBoss(a, {0, 0, 0}, 0.5f, 1);
  b.data->data.move = true;
  a.w.Frames(40);
  ASSERT_EQ(a.MembersOut(), 10);
  // Every point 100 away lies beyond the walls: each frame a new one.
  b.boss->radious = 100;
  a.w.Frames(70);
  std::vector<eng::Vec3> tried;
  for (int i = 0; i < 5; ++i) {
    a.w.Frames(1);
    tried.push_back(b.boss->hordeSpawn->transform().position());
    EXPECT_GE(b.boss->acum, 1);
  }
  for (size_t i = 1; i < tried.size(); ++i) EXPECT_NE(tried[i], tried[i - 1]) << "a new point each frame";
  EXPECT_EQ(a.MembersOut(), 10) << "no horde off the mesh";
  b.boss->radious = 6;
  a.w.Frames(1);
  EXPECT_EQ(a.MembersOut(), 20);
  // Only a horde that was really placed sets the time back to 0.
  EXPECT_EQ(b.boss->acum, 0);
}

TEST(BossMapTest, TheGoalOpensOnlyOnceTheRegistryIsEmpty) {
  GameRun run(std::nullopt, FirstBossLevel());
  ASSERT_TRUE(run.UntilLobby());
  auto* map = GameManager::instance->lastLevel->GetComponent<MapData>();
  ASSERT_TRUE(map->isBoss);
  EnemyManager* registry = EnemyManager::instance;
  bool boss = false;
  for (const auto& d : registry->enemies)
    if (d->entity().name().rfind("Boss", 0) == 0) boss = true;
  EXPECT_TRUE(boss) << "the boss map holds its boss";
  auto* goal = run.world().Find("Goal")->GetComponent<Goal>();
  run.Tap(270, 480);  // the stage starts
  while (registry->enemies.size() > 1) registry->enemies.back()->controller()->ReceiveDamage("Hability", 1000);
  run.events().Clear();
  goal->PlayerOnGoal();
  EXPECT_EQ(run.events().Count("PlayerOnGoal"), 0) << "one zombie lives";
  goal->PlayerOffGoal();  // walks out again; one that stays is let through at the kill
  registry->enemies.front()->controller()->ReceiveDamage("Hability", 1000);
  EXPECT_EQ(run.events().Count("PlayerOnGoal"), 0);
  goal->PlayerOnGoal();
  EXPECT_EQ(run.events().Count("PlayerOnGoal"), 1);
}

}  // namespace
}  // namespace game
