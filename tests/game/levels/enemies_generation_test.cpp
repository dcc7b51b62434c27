/*
 * Checks the spawner that fills a rectangle with enemies: where they stand, how they are numbered,
 * how many drops their deaths hand out, and what happens when its fields cannot be used.
 * GenerateEnemies places and registers the enemies and sets total and drops; the registry's
 * EnemyDie then counts both down again. Most tests build one spawner in code, while the last ones
 * go through a full game start and the shipped map files, where enemies must also stand on open
 * ground.
 */
#include "game/levels/enemies_generation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/json_record.h"
#include "game/core/event_names.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/levels/map_data.h"
#include "tests/support/enemy_world.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::EnemyWorld;
using testing_support::GameRun;

// A map root "Map" with the spawner "Spawns/Area" at `at`.
EnemiesGeneration& MakeSpawner(EnemyWorld& w, eng::Vec2 size, float spacing, eng::Vec3 at = {},
                               const char* enemy = "Enemies/Walker") {
  // Three levels deep, so that an error message can be checked for the whole path of the spawner,
  // Map/Spawns/Area, and not just for its own name.
  eng::Entity& map = w.world().CreateEntity("Map");
  eng::Entity& spawns = w.world().CreateEntity("Spawns", &map.transform());
  eng::Entity& area = w.world().CreateEntity("Area", &spawns.transform());
  area.transform().SetPosition(at);
  auto& gen = area.AddComponent<EnemiesGeneration>();
  gen.prefab = eng::TemplateRef(enemy);
  gen.size = size;
  gen.prefab_radious = spacing;
  return gen;
}

size_t GridCount(const EnemiesGeneration& gen) {
  // Only whole cells count on each side. The small addition rescues a quotient that rounding left
  // just below a whole number: 2.99999 becomes 3.00009 and counts as 3.
  return static_cast<size_t>(std::floor(gen.size.x / gen.prefab_radious + 1e-4f)) *
         static_cast<size_t>(std::floor(gen.size.y / gen.prefab_radious + 1e-4f));
}

TEST(EnemiesGenerationTest, FillsItsRectangleColumnByColumnFromTheLargestCorner) {
  EnemyWorld w;
  EnemiesGeneration& gen = MakeSpawner(w, {3, 2}, 1);
  gen.GenerateEnemies();
  // An enemy stands in the middle of its cell. The largest corner of a 3 by 2 rectangle is (1.5,
  // 1), so with spacing 1 the first one is at (1, 0.5); z runs down within a column before x moves
  // to the next. The y of a Vec2 stands for z here.
  const eng::Vec2 expected[] = {{1, 0.5f}, {1, -0.5f}, {0, 0.5f}, {0, -0.5f}, {-1, 0.5f}, {-1, -0.5f}};
  ASSERT_EQ(w.registry().enemies.size(), 6u);
  ASSERT_EQ(gen.enemies.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EnemyData& d = *w.registry().enemies[i];
    const eng::Vec3 p = d.transform().position();
    EXPECT_NEAR(p.x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(p.z, expected[i].y, 1e-5f) << i;
    EXPECT_EQ(d.data.id, "e_" + std::to_string(i + 1));
    EXPECT_EQ(d.data.generator.get(), &gen);
    EXPECT_EQ(gen.enemies[i].get(), &d.entity());
    EXPECT_NEAR(eng::Dot(d.transform().forward(), eng::Vec3::back()), 1, 1e-5f) << "turned 180";
  }
  EXPECT_EQ(gen.total, 6);
  // 6 enemies make 6 / 10 = 0 full tens and the one extra.
  EXPECT_EQ(gen.drops, 1);
}

TEST(EnemiesGenerationTest, DropsAreOneForEveryTenEnemiesAndOneMore) {
  struct Case {
    eng::Vec2 size;
    float spacing;
    int total, drops;
  };
  // drops is total / 10 in whole numbers, plus 1: 25 gives 2 + 1 = 3 and 9 gives 0 + 1. A
  // rectangle with no room for a column still ends with drops at 1, although nobody is there to
  // carry it.
  const Case cases[] = {
      {{5, 5}, 1, 25, 3},
      {{3, 3}, 1, 9, 1},
      {{2.4f, 2.4f}, 1.2f, 4, 1},  // a spacing that does not divide exactly in floats
      {{0.9f, 4}, 1, 0, 1},        // narrower than one spacing: no column
  };
  for (const Case& c : cases) {
    EnemyWorld w;
    EnemiesGeneration& gen = MakeSpawner(w, c.size, c.spacing, {4, 0, -2});
    gen.GenerateEnemies();
    EXPECT_EQ(gen.total, c.total) << c.size.x << "x" << c.size.y;
    EXPECT_EQ(static_cast<int>(w.registry().enemies.size()), c.total);
    EXPECT_EQ(gen.drops, c.drops) << c.total;
  }
}

TEST(EnemiesGenerationTest, AnUnusableSpawnerSaysWhatAndWhereOnceAndSpawnsNothing) {
  // NaN fails a test such as x <= 0 and infinity passes as a positive number, so both need cases
  // of their own besides zero and negative values.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    eng::Vec2 size;
    float spacing;
    const char* enemy;
    const char* names;  // the field the line names
  };
  // In the last case each field is usable alone, but 1e6 / 1e-3 gives 1e9 cells along each side;
  // it must be refused before an attempt to spawn them.
  const Case cases[] = {
      {{3, 2}, 0, "Enemies/Walker", "prefab_radious"},    {{3, 2}, -1, "Enemies/Walker", "prefab_radious"},
      {{3, 2}, nan, "Enemies/Walker", "prefab_radious"},  {{3, 2}, inf, "Enemies/Walker", "prefab_radious"},
      {{0, 2}, 1, "Enemies/Walker", "size"},              {{3, -2}, 1, "Enemies/Walker", "size"},
      {{nan, 2}, 1, "Enemies/Walker", "size"},            {{3, inf}, 1, "Enemies/Walker", "size"},
      {{3, 2}, 1, "", "prefab"},                          {{1e6f, 1e6f}, 1e-3f, "Enemies/Walker", "size"},
  };
  for (const Case& c : cases) {
    EnemyWorld w;
    EnemiesGeneration& gen = MakeSpawner(w, c.size, c.spacing, {}, c.enemy);
    if (!*c.enemy) gen.prefab = {};
    eng::LogCapture log;
    gen.GenerateEnemies();
    // Exactly one line for the whole spawner, not one for each cell or each failed check.
    ASSERT_EQ(log.Count(eng::LogLevel::Error), 1u) << c.names;
    const std::string& line = log.lines()[0].text;
    EXPECT_NE(line.find("map Map"), std::string::npos) << line;
    EXPECT_NE(line.find("Map/Spawns/Area"), std::string::npos) << line;
    EXPECT_NE(line.find(c.names), std::string::npos) << line;
    EXPECT_TRUE(w.registry().enemies.empty()) << line;
    EXPECT_TRUE(gen.enemies.empty());
    EXPECT_EQ(gen.total, 0);
  }
}

// Here the bad field comes from a file, so the map must already be refused on loading: Instantiate
// gives null instead of a map whose spawner fails later.
TEST(EnemiesGenerationTest, AMapFileWithAnUnusableSpawnerFailsToLoadNamingTheField) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Bad");
  // The stream is a temporary, closed at the end of this statement, so the file is completely
  // written before the map is loaded.
  std::ofstream(dir.path() / "Bad" / "Map.json")
      << R"({"children": [{"name": "Area", "components": [{"type": "EnemiesGeneration",
            "prefab": "@Enemies/Walker", "prefab_radious": 0, "size": [3, 2]}]}]})";
  EnemyWorld w;
  // Has to come before Instantiate, which finds Bad/Map under this added root.
  w.AddResourceRoot(dir.path());
  eng::LogCapture log;
  EXPECT_EQ(eng::Instantiate(eng::TemplateRef("Bad/Map")), nullptr);
  ASSERT_EQ(log.Count(eng::LogLevel::Error), 1u);
  EXPECT_NE(log.lines()[0].text.find("EnemiesGeneration.prefab_radious"), std::string::npos)
      << log.lines()[0].text;
}

// The seeds vary which deaths carry a drop, but the number must stay at 3 of 25. An independent
// chance for each death would miss that for some seeds.
TEST(EnemiesGenerationTest, EachSpawnerHandsOutExactlyItsDropsOverItsDeaths) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    EnemyWorld w(seed);
    EnemiesGeneration& gen = MakeSpawner(w, {5, 5}, 1);
    gen.GenerateEnemies();
    ASSERT_EQ(gen.drops, 3);
    w.StartStage();
    std::vector<std::string> drops;
    while (!w.registry().enemies.empty()) {
      EnemyData& d = *w.registry().enemies.back();
      // The count before and after EnemyDie tells whether this death sent a drop, and so whose
      // position belongs to it.
      const size_t before = static_cast<size_t>(w.events().Count(ev::kSpawnDrop));
      w.registry().EnemyDie(d.data.id);
      if (static_cast<size_t>(w.events().Count(ev::kSpawnDrop)) > before)
        drops.push_back(eng::ToJson(d.transform().position()));
    }
    EXPECT_EQ(drops.size(), 3u) << "seed " << seed;
    // Both counters run down to zero together with the enemies, which is how the spawner knows
    // what is still owed.
    EXPECT_EQ(gen.total, 0);
    EXPECT_EQ(gen.drops, 0);
    if (!drops.empty()) {
      EXPECT_EQ(*w.events().Last(ev::kSpawnDrop)->payload, drops.back()) << "at the dead one";
    }
  }
  // One drop for one enemy: its death always carries it.
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    EnemyWorld w(seed);
    // A single cell is centred on its spawner, so the only enemy stands at (2, 0, 3) and the drop
    // must name that place.
    EnemiesGeneration& gen = MakeSpawner(w, {1, 1}, 1, {2, 0, 3});
    gen.GenerateEnemies();
    ASSERT_EQ(gen.total, 1);
    ASSERT_EQ(gen.drops, 1);
    w.StartStage();
    w.registry().EnemyDie(w.registry().enemies[0]->data.id);
    ASSERT_EQ(w.events().Count(ev::kSpawnDrop), 1);
    EXPECT_EQ(*w.events().Last(ev::kSpawnDrop)->payload, eng::ToJson(eng::Vec3{2, 0, 3}));
  }
}

TEST(EnemiesGenerationTest, GeneratingAgainReturnsItsOldEnemiesAndClearsItsOldHolders) {
  EnemyWorld w;
  EnemiesGeneration& gen = MakeSpawner(w, {2, 2}, 1);
  gen.GenerateEnemies();
  // A copy, because the second run fills gen.enemies anew. The Refs let the test ask whether these
  // same entities are in use again.
  const std::vector<eng::Ref<eng::Entity>> first = gen.enemies;
  ASSERT_EQ(gen.transform().childCount(), 1);  // the "Enemies" holder
  EXPECT_EQ(gen.latest.get(), nullptr);
  w.registry().ClearEnemies();
  gen.GenerateEnemies();
  EXPECT_EQ(w.registry().enemies.size(), 4u);
  EXPECT_EQ(gen.total, 4);
  // latest names the holder of the run before, so it is null after the first run and points to the
  // oldest child after the second.
  EXPECT_EQ(gen.latest.get(), &gen.transform().GetChild(0)->entity());
  for (const auto& e : first) EXPECT_TRUE(e->activeSelf()) << "taken from the pool again";
  w.Frames(3);
  EXPECT_EQ(gen.transform().childCount(), 2) << "not before 0.1 s";
  // 3 + 5 = 8 frames make 0.13 s, past the delay of 0.1 s. The count then drops from 2 to 0 and
  // not to 1, so code must not expect the newer holder to stay either.
  w.Frames(5);
  EXPECT_EQ(gen.transform().childCount(), 0);
}

TEST(EnemiesGenerationTest, TheFirstLevelIsBuiltWithItsZombiesNumberedSpawnerBySpawner) {
  GameRun run(std::nullopt, 1, 5);
  ASSERT_TRUE(run.UntilLobby());
  auto* map = GameManager::instance->lastLevel->GetComponent<MapData>();
  size_t expected = 0;
  // Runs on across spawners: the second one continues the numbers where the first stopped, in the
  // order of the map's list.
  int id = 0;
  for (const auto& gen : map->generators) {
    ASSERT_TRUE(gen);
    expected += GridCount(*gen);
    EXPECT_EQ(static_cast<size_t>(gen->total), GridCount(*gen));
    const eng::Vec3 c = gen->transform().position();
    for (const auto& ref : gen->enemies) {
      auto* d = ref->GetComponent<EnemyData>();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->data.generator.get(), gen.get());
      EXPECT_EQ(d->data.id, "e_" + std::to_string(++id)) << "numbered spawner by spawner";
      const eng::Vec3 p = ref->transform().position();
      EXPECT_LE(std::abs(p.x - c.x), gen->size.x / 2);
      EXPECT_LE(std::abs(p.z - c.z), gen->size.y / 2);
      // Agents stand on the nav mesh, which lies within a cell height of the ground.
      EXPECT_NEAR(p.y, 0, 0.11f) << "standing on the ground";
    }
  }
  // Equality also shows that nothing besides these spawners has put enemies into the registry.
  ASSERT_EQ(EnemyManager::instance->enemies.size(), expected);
  EXPECT_GE(expected, 4u) << "the first stage is a fight";
}

TEST(EnemiesGenerationTest, EveryMapPlacesItsZombiesOnOpenGroundWithRoomBetweenThem) {
  std::vector<std::string> maps;
  const std::filesystem::path root = std::filesystem::path(ZS_ASSETS_DIR) / "Resources";
  for (const char* folder : {"InitialMaps", "RandomMaps", "BossMaps"})
    for (const auto& file : std::filesystem::directory_iterator(root / folder))
      if (file.path().extension() == ".json") maps.push_back(std::string(folder) + "/" + file.path().stem().string());
  // Without a lower limit, an empty or wrongly placed folder would let the loops below pass
  // without checking a map.
  ASSERT_GE(maps.size(), 8u);
  for (const std::string& name : maps) {
    EnemyWorld w;
    eng::Entity* map = eng::Instantiate(eng::TemplateRef(name));
    ASSERT_NE(map, nullptr) << name;
    w.Frames(1);  // colliders enter the physics world
    MapData* data = map->GetComponent<MapData>();
    ASSERT_FALSE(data->generators.empty()) << name;
    size_t expected = 0;
    for (const auto& gen : data->generators) {
      gen->GenerateEnemies();
      expected += GridCount(*gen);
      EXPECT_GE(gen->prefab_radious, 1.2f) << name << ": zombies need room to walk";
    }
    EXPECT_EQ(w.registry().enemies.size(), expected) << name;
    EXPECT_GT(expected, 0u) << name;
    for (const auto& e : w.registry().enemies) {
      const eng::Vec3 p = e->transform().position();
      eng::RaycastHit hit;
      // The ray starts 10 above the enemy and is 20 long, so it meets whatever lies highest over
      // that spot, leaving out layer 9. A wall or crate there is hit before the ground and fails
      // the layer check.
      ASSERT_TRUE(eng::Physics::Raycast(p + eng::Vec3{0, 10, 0}, {0, -1, 0}, hit, 20, ~(1u << 9))) << name;
      EXPECT_EQ(hit.collider->entity().layer(), eng::Physics::NameToLayer("Ground"))
          << name << " at " << p.x << ", " << p.z << ": " << hit.collider->entity().name() << " is no ground";
      // Goes over the whole registry, so enemies of neighbouring spawners are held to the same
      // distance as those of one grid.
      for (const auto& other : w.registry().enemies)
        if (other.get() != e.get()) {
          EXPECT_GE((other->transform().position() - p).magnitude(), 1.2f - 1e-4f) << name;
        }
    }
  }
}

}  // namespace
}  // namespace game
