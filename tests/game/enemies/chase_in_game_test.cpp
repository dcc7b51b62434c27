// Zombies of the shipped content chasing on level 1's map: agents come round
// a block, bodies run straight, and a character standing in their way dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/template_ref.h"
#include "engine/platform/input.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/player/player.h"
#include "tests/support/enemy_world.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::EnemyWorld;
using testing_support::GameRun;

// Each zombie gets a world with the map and one character. For the first two cases the straight
// line really crosses the block: it is at x 2.44 where z is 5.6 and at x 2.70 where z is 3.6, both
// within 1.58..3.58. The Runner's line stays at x 0, clear of it.
TEST(ChaseInGame, AgentsComeRoundABlockAndBodiesRunStraightToKillTheCharacter) {
  // Map1's Block4 is the box x 1.58..3.58, z 3.6..5.6, 1.5 high.
  struct Case {
    const char* zombie;
    eng::Vec3 from, player;
    bool roundTheBlock;
  };
  const Case cases[] = {
      {"Enemies/Walker", {2.2f, 0, 7.5f}, {3.0f, 0, 1.2f}, true},
      {"Enemies/Brute", {2.2f, 0, 7.5f}, {3.0f, 0, 1.2f}, true},
      {"Enemies/Runner", {0, 0, 9}, {0, 0, -3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zombie);
    EnemyWorld w;
    eng::Instantiate(eng::TemplateRef("InitialMaps/Map1"));
    eng::Entity& z = w.SpawnEnemy(c.zombie, c.from);
    w.AddPlayer(c.player);
    w.StartStage();
    float widest = 0;  // the farthest it strayed from the straight line
    int frames = 0;
    const eng::Vec3 line = (c.player - c.from).normalized();
    // Twelve seconds at most, so a zombie that gets stuck fails the assert below.
    while (w.events().Count("PlayerDead") == 0 && frames < 60 * 12) {
      w.Frames(1);
      ++frames;
      const eng::Vec3 off = z.transform().position() - c.from;
      // Takes away the part of the offset that runs along the line; what is left is the sideways
      // distance. With a line of {0, 0, -1} and an offset of {0.1, 0, -4}, 0.1 remains. This needs
      // `line` to have length 1.
      widest = std::max(widest, (off - line * eng::Dot(off, line)).magnitude());
    }
    ASSERT_EQ(w.events().Count("PlayerDead"), 1) << "the zombie never reached the character, stopped at " << z.transform().position().x << ", " << z.transform().position().z;
    if (c.roundTheBlock) {
      EXPECT_GT(widest, 0.5f) << "round the block, not through it";
    } else {
      EXPECT_LT(widest, 0.2f) << "straight";
      EXPECT_LT(frames, 60 * 4) << "at its speed";
    }
  }
}

TEST(ChaseInGame, OnLevelOneZombiesSleepUntilTheCharacterComesNearThenComeForIt) {
  GameRun run(std::nullopt, 1, 3);
  ASSERT_TRUE(run.UntilLobby());
  EnemyManager* registry = EnemyManager::instance;
  run.Tap(GameRun::kWidth / 2.0f, GameRun::kHeight / 2.0f);
  ASSERT_EQ(run.events().Count("InitStage"), 1);
  auto anyAwake = [&] {
    return std::any_of(registry->enemies.begin(), registry->enemies.end(),
                       [](const auto& d) { return d->data.move; });
  };
  // A newcomer who has not found the drag yet is left alone.
  bool woke = false;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    run.Frames(1);
    woke = woke || anyAwake();
  }
  EXPECT_FALSE(woke) << "a zombie woke with the character standing at the start";
  EXPECT_EQ(run.events().Count("PlayerDead"), 0);
  // Walking up the street wakes the first group, which comes for it.
  eng::Input& input = run.world().input();
  input.SetTouches({{0, {GameRun::kWidth / 2.0f, GameRun::kHeight / 2.0f}}});
  run.Frames(1);
  input.SetTouches({{0, {GameRun::kWidth / 2.0f, GameRun::kHeight / 2.0f + 100}}});
  for (int frame = 0; frame < 60 * 6 && !woke; ++frame) {
    run.Frames(1);
    woke = anyAwake();
  }
  EXPECT_TRUE(woke) << "walking up to them woke nobody";
}

}  // namespace
}  // namespace game
