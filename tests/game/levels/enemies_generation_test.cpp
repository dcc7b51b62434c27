#include "game/levels/enemies_generation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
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

std::vector<eng::Vec3> EnemyPositions() {
  std::vector<eng::Vec3> out;
  for (const auto& e : EnemyManager::instance->enemies) out.push_back(e->transform().position());
  return out;
}

TEST(EnemiesGenerationTest, TheFirstLevelIsBuiltWithItsZombiesTheSameForTheSameSeed) {
  std::vector<eng::Vec3> first;
  for (uint64_t seed : {5u, 5u, 6u}) {
    GameRun run(std::nullopt, 1, seed);
    ASSERT_TRUE(run.UntilLobby());
    auto* map = GameManager::instance->lastLevel->GetComponent<MapData>();
    size_t expected = 0;
    int id = 0;
    for (const auto& gen : map->generators) {
      ASSERT_TRUE(gen);
      expected += static_cast<size_t>(gen->count);
      EXPECT_EQ(gen->total, gen->count);
      const eng::Vec3 c = gen->transform().position();
      for (const auto& ref : gen->enemies) {
        auto* d = ref->GetComponent<EnemyData>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->data.generator.get(), gen.get());
        EXPECT_EQ(d->data.id, "e_" + std::to_string(++id)) << "numbered area by area";
        const eng::Vec3 p = ref->transform().position();
        EXPECT_LE(std::abs(p.x - c.x), gen->size.x / 2);
        EXPECT_LE(std::abs(p.z - c.z), gen->size.y / 2);
        EXPECT_NEAR(p.y, 0, 1e-3f) << "standing on the ground";
      }
    }
    ASSERT_EQ(EnemyManager::instance->enemies.size(), expected);
    EXPECT_GE(expected, 4u) << "the first stage is a fight";
    if (first.empty())
      first = EnemyPositions();
    else if (seed == 5)
      EXPECT_EQ(EnemyPositions(), first);
    else
      EXPECT_NE(EnemyPositions(), first);
  }
}

TEST(EnemiesGenerationTest, EveryMapPlacesItsZombiesOnOpenGround) {
  const char* maps[] = {"InitialMaps/Map1", "InitialMaps/Map2",     "InitialMaps/Map3",
                        "RandomMaps/Alleys", "RandomMaps/Courtyard", "RandomMaps/Crossroads",
                        "BossMaps/Arena",    "BossMaps/Fortress"};
  for (const char* name : maps) {
    EnemyWorld w;
    eng::Entity* map = eng::Instantiate(eng::TemplateRef(name));
    ASSERT_NE(map, nullptr) << name;
    w.Frames(1);  // colliders enter the physics world
    MapData* data = map->GetComponent<MapData>();
    ASSERT_FALSE(data->generators.empty()) << name;
    size_t expected = 0;
    for (const auto& gen : data->generators) {
      gen->GenerateEnemies();
      expected += static_cast<size_t>(gen->count);
    }
    EXPECT_EQ(w.registry().enemies.size(), expected) << name;
    EXPECT_GT(expected, 0u) << name;
    for (const auto& e : w.registry().enemies) {
      const eng::Vec3 p = e->transform().position();
      eng::RaycastHit hit;
      ASSERT_TRUE(eng::Physics::Raycast(p + eng::Vec3{0, 10, 0}, {0, -1, 0}, hit, 20, ~(1u << 9))) << name;
      EXPECT_EQ(hit.collider->entity().name(), "Ground") << name << " at " << p.x << ", " << p.z;
    }
  }
}

}  // namespace
}  // namespace game
