/*
 * Checks difficulty tables in three steps: reading or refusing the JSON, rounding scaled counts,
 * and the effect of rows on a level that is really built. The file tests use a bare world and an
 * asset directory they fill themselves, while the last test runs the game to its lobby, edits the
 * loaded table in place and rebuilds the stage. Each build is reduced to a sorted list of zombies,
 * so two builds compare with plain equality. The rows must be in place before the stage is
 * reloaded, and the list is taken after that.
 */
#include "game/levels/difficulty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/world_api.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/enemy_movement.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

// Wraps bare row objects in the smallest complete table file, so a case spells out only its rows;
// several rows are passed as one string with commas between them.
std::string Table(const std::string& rows) { return R"({"type": "Difficulty", "rows": [)" + rows + "]}"; }

TEST(DifficultyFile, ReadsRowsAndScalesOnlyTheLevelsTheyCover) {
  eng::World world;
  eng::testing::AssetDir dir;
  eng::Resources& res = world.Service<eng::Resources>();
  res.SetRoots({dir.resources()});
  // Both ends of a range are included: levels 7 and 9 get the first row, 6 and 11 get the default
  // scale. A factor the row leaves out stays 1, and 0 is accepted, so level 10 reads as spawners
  // 0.5, life 1, speed 0, horde 2.
  dir.Write("Data/Good.json", Table(R"({"from": 7, "to": 9, "zombieLife": 1.5},
      {"from": 10, "to": 10, "spawnerCount": 0.5, "zombieSpeed": 0, "hordeSize": 2})"));
  auto good = res.Load<Difficulty>("Data/Good");
  ASSERT_TRUE(good) << res.lastError();
  EXPECT_EQ(good->For(6), DifficultyScale{});
  EXPECT_EQ(good->For(7), (DifficultyScale{1, 1.5f, 1, 1}));
  EXPECT_EQ(good->For(9), (DifficultyScale{1, 1.5f, 1, 1}));
  EXPECT_EQ(good->For(10), (DifficultyScale{0.5f, 1, 0, 2}));
  EXPECT_EQ(good->For(11), DifficultyScale{});
}

// Each refusal names the file, the row and the field.
TEST(DifficultyFile, RefusesBadFactorsAndRangesNamingTheRowAndField) {
  eng::World world;
  eng::testing::AssetDir dir;
  eng::Resources& res = world.Service<eng::Resources>();
  res.SetRoots({dir.resources()});
  struct Case {
    const char* name;
    const char* rows;
    const char* names;  // what the error must name besides the file
  } cases[] = {
      {"Negative", R"({"from": 7, "to": 9}, {"from": 10, "to": 12, "zombieLife": -0.5})", "rows[1].zombieLife"},
      {"NegativeCount", R"({"from": 7, "to": 9, "spawnerCount": -1})", "rows[0].spawnerCount"},
      {"BeyondFloat", R"({"from": 7, "to": 9, "zombieSpeed": 1e300})", "rows[0].zombieSpeed"},
      {"Infinite", R"({"from": 7, "to": 9, "zombieSpeed": "Infinity"})", "rows[0].zombieSpeed"},
      // Beyond any number JSON reads: the text itself is refused.
      {"Overflow", R"({"from": 7, "to": 9, "zombieSpeed": 1e999})", "1e999"},
      {"Text", R"({"from": 7, "to": 9, "hordeSize": "2"})", "rows[0].hordeSize"},
      {"Overlap", R"({"from": 7, "to": 12}, {"from": 20, "to": 30}, {"from": 12, "to": 15})", "rows[2].from"},
      {"Inside", R"({"from": 7, "to": 30}, {"from": 10, "to": 12})", "rows[1].from"},
      {"Backwards", R"({"from": 9, "to": 7})", "rows[0].to"},
      {"LevelZero", R"({"from": 0, "to": 7})", "rows[0].from"},
      {"NoTo", R"({"from": 7})", "rows[0].to"},
      {"Unknown", R"({"from": 7, "to": 9, "zombieHealth": 2})", "rows[0].zombieHealth"},
  };
  // The case name doubles as the file name, and the path that Write returns is what the error has
  // to contain. The load must fail as a result that can be read, not by throwing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.Write(std::string("Data/") + c.name + ".json", Table(c.rows));
    eng::LoadResult<eng::DataAsset> bad = res.LoadDataAsset(std::string("Data/") + c.name);
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find(file), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find(c.names), std::string::npos) << bad.error;
  }
}

// Traced: 10 by 0.55 is about 5.5 and rounds up to 6; 10 by 0.01 is 0.1, which would round to 0
// but is held at 1. Only a factor of exactly 0 empties a count, and a count of 0 stays 0 whatever
// the factor.
TEST(DifficultyFile, CountsRoundAndKeepAtLeastOne) {
  EXPECT_EQ(ScaledCount(10, 1), 10);
  EXPECT_EQ(ScaledCount(10, 0.55f), 6);
  EXPECT_EQ(ScaledCount(10, 0.01f), 1);
  EXPECT_EQ(ScaledCount(10, 0), 0);
  EXPECT_EQ(ScaledCount(10, 2.5f), 25);
  EXPECT_EQ(ScaledCount(0, 3), 0);
}

// Every zombie of the built level: where it stands, its life and speed.
using Zombie = std::tuple<float, float, float, float>;
// Empty references are skipped, and a zombie without a controller or movement counts as 0 for the
// value it lacks.
std::vector<Zombie> Zombies() {
  std::vector<Zombie> out;
  for (const eng::Ref<EnemyData>& ref : EnemyManager::instance->enemies) {
    EnemyData* d = ref.get();
    if (!d) continue;
    EnemyController* c = d->controller();
    EnemyMovement* m = c ? c->movement.get() : nullptr;
    const eng::Vec3 p = d->transform().position();
    out.emplace_back(p.x, p.z, c ? c->MaxLife : 0, m ? m->chaseSpeed() : 0);
  }
  // Sorting takes the registry's order out of the comparison, so two builds are equal when the
  // same zombies stand in the same places.
  std::sort(out.begin(), out.end());
  return out;
}

// The level past the fixed maps built again under `rows`.
std::vector<Zombie> Rebuilt(Difficulty& table, std::vector<DifficultyRow> rows) {
  // Replaces the rows in memory, so the checks made when a file is read play no part here. The
  // reload must come after, since it is the build that applies them.
  table.table.rows = std::move(rows);
  GameManager::instance->ReloadStage();
  return Zombies();
}

TEST(Difficulty, AnEmptyTableLeavesTheMapAsMadeAndARowScalesItsZombies) {
  const int level = 7;
  testing_support::GameRun run(std::nullopt, level);
  ASSERT_TRUE(run.UntilLobby());
  // Rebuilt edits this object in place, so the test depends on Load handing back the same table
  // that the stage build reads.
  auto table = run.world().Service<eng::Resources>().Load<Difficulty>(Difficulty::kName);
  ASSERT_TRUE(table);
  const std::vector<Zombie> empty = Rebuilt(*table, {});
  ASSERT_FALSE(empty.empty());
  // Rows for other levels, or factors of 1, are no change either.
  EXPECT_EQ(Rebuilt(*table, {{1, level - 1, 2, 2, 2, 2}, {level + 1, 99, 0, 0, 0, 0}}), empty);
  // Here the row does cover the level, but its four factors are all 1.
  EXPECT_EQ(Rebuilt(*table, {{level, level, 1, 1, 1, 1}}), empty);

  // After the two range ends come spawner count, life, speed and horde size: half the spawners,
  // double life, speed by 1.5, hordes unchanged.
  const std::vector<Zombie> scaled = Rebuilt(*table, {{level, level, 0.5f, 2, 1.5f, 1}});
  ASSERT_FALSE(scaled.empty());
  // The bounds are loose because each count is rounded separately and held at one or more. With 40
  // zombies at first, the scaled level must have between 11 and 29.
  EXPECT_LT(scaled.size(), empty.size() * 3 / 4);
  EXPECT_GT(scaled.size(), empty.size() / 4);
  // Each kind of zombie keeps its own life and speed, scaled.
  auto kinds = [](const std::vector<Zombie>& zombies, float life, float speed) {
    // Halving the spawners changes how many zombies there are, so the builds are compared by their
    // distinct pairs of life and speed. The unscaled side is multiplied by 2 and 1.5 and must give
    // the same set. The sort has to precede unique, which drops only neighbouring duplicates.
    std::vector<std::pair<float, float>> out;
    for (const Zombie& z : zombies) out.emplace_back(std::get<2>(z) * life, std::get<3>(z) * speed);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  EXPECT_EQ(kinds(scaled, 1, 1), kinds(empty, 2, 1.5f));
  // Back to the map as made: the pooled zombies are not scaled twice.
  EXPECT_EQ(Rebuilt(*table, {}), empty);
}

}  // namespace
}  // namespace game
