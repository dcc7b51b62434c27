// The same seed and the same finger give the same world, frame for frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/progress/game_progress.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::FirstBossLevel;
using testing_support::GameRun;

// Joins path and position of the active entities into one string and hashes it. The order of the
// entities counts as well as their values, and std::to_string keeps six decimals, so smaller
// differences in position go unnoticed.
size_t WorldHash(eng::World& world) {
  std::string all;
  world.ForEachEntity([&](eng::Entity& e) {
    if (!e.activeInHierarchy()) return;
    eng::Vec3 p = e.transform().position();
    all += e.transform().Path() + ":" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
           std::to_string(p.z) + ";";
  });
  all += std::to_string(GameGlobal::Instance().gameProgress->myProgress.currentBiome);
  return std::hash<std::string>{}(all);
}

// Plays a short fixed script, a tap and then 60 frames, in a run of its own. The run ends with the
// function, so a second call starts afresh and can agree with the first only through the seed and
// the input.
size_t Play(uint64_t seed, std::string* mapName) {
  // The level after a boss level: a random map with a biome change.
  GameRun run(std::nullopt, FirstBossLevel() + 1, seed);
  run.UntilLobby();
  run.Tap(270, 480, 20);
  run.Frames(60);
  *mapName = GameManager::instance && GameManager::instance->lastLevel
                 ? GameManager::instance->lastLevel->name()
                 : "";
  return WorldHash(run.world());
}

TEST(Determinism, SameSeedAndInputGiveTheSameWorld) {
  std::string first, second;
  const size_t a = Play(42, &first);
  const size_t b = Play(42, &second);
  EXPECT_EQ(a, b);
  EXPECT_EQ(first, second);
  // Without this check two runs that both failed to build a map would agree on an empty name.
  EXPECT_NE(first.find("(Clone)"), std::string::npos);
}

TEST(Determinism, TheLevelFlagPicksTheMapOfThatLevel) {
  struct Case {
    int level;
    const char* folderMap;
  };
  for (Case c : {Case{2, "Map2(Clone)"}, Case{3, "Map3(Clone)"}}) {
    GameRun run(std::nullopt, c.level);
    ASSERT_TRUE(run.UntilLobby());
    EXPECT_EQ(GameManager::instance->lastLevel->name(), c.folderMap);
  }
  GameRun boss(std::nullopt, FirstBossLevel());
  ASSERT_TRUE(boss.UntilLobby());
  EXPECT_TRUE(GameManager::instance->IsBossStage());
}

}  // namespace
}  // namespace game
