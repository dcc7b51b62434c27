// The character in the whole game: the finger walks it, and a finger on a
// button belongs to the button.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/platform/input.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/player/player.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

TEST(PlayerInGame, ADragWalksTheCharacterAndTheLiftSetsOffTheBlast) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  Player* player = GameManager::instance->player.get();
  ASSERT_NE(player, nullptr);
  const eng::Vec3 start = player->playerRotation->position();
  // The walk, not the fight: no zombie comes to stop it.
  EnemyManager::instance->ClearEnemiesDead();
  eng::Input& input = run.world().input();
  constexpr float kX = 270, kY = 480;
  input.SetTouches({{0, {kX, kY}}});
  run.Frames(1);
  for (int i = 1; i <= 10; ++i) {  // up the screen, 100 pixels in all
    input.SetTouches({{0, {kX, kY + 10.0f * i}}});
    run.Frames(1);
  }
  run.Seconds(2);
  const eng::Vec3 walked = player->playerRotation->position() - start;
  EXPECT_EQ(run.events().Count("InitStage"), 1);
  EXPECT_NEAR(walked.z, 4.5f * 2, 1.0f) << "speed 6 at full deflection walks 4.5 units a second";
  EXPECT_NEAR(walked.x, 0, 0.05f);
  EXPECT_EQ(run.events().Count("Explode"), 0);
  input.SetTouches({});
  run.Frames(1);
  EXPECT_EQ(run.events().Count("Explode"), 1);

  // The settings button takes its finger: no touch, no walk, no blast.
  run.Seconds(0.5f);
  run.events().Clear();
  run.Tap(55, GameRun::kHeight - 55);
  EXPECT_EQ(run.events().Count("Touching"), 0);
  EXPECT_EQ(run.events().Count("EndTouching"), 0);
  EXPECT_EQ(run.events().Count("Explode"), 0);
}

// On the desktop the keys and a stick walk the character as a drag does:
// D walks it right at full speed, and letting go is the lift.
TEST(PlayerInGame, TheKeysWalkTheCharacterInAStage) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  Player* player = GameManager::instance->player.get();
  ASSERT_NE(player, nullptr);
  EnemyManager::instance->ClearEnemiesDead();
  run.Tap(270, 480);  // the lobby starts the stage with the pointer
  ASSERT_EQ(run.events().Count("InitStage"), 1);
  run.Seconds(0.5f);
  const eng::Vec3 start = player->playerRotation->position();
  eng::Input& input = run.world().input();
  input.SetAxis("Horizontal", 1);
  run.Seconds(1);
  const eng::Vec3 walked = player->playerRotation->position() - start;
  EXPECT_NEAR(walked.x, 4.5f, 0.5f) << "full speed, as a full drag";
  EXPECT_NEAR(walked.z, 0, 0.05f);
  const int blasts = run.events().Count("Explode");
  input.SetAxis("Horizontal", 0);
  run.Frames(2);
  EXPECT_EQ(run.events().Count("Explode"), blasts + 1);
  const eng::Vec3 stopped = player->playerRotation->position();
  run.Seconds(0.5f);
  EXPECT_NEAR((player->playerRotation->position() - stopped).magnitude(), 0, 0.01f);
}

TEST(PlayerInGame, WalkingIntoTheGoalEndsTheStage) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  Player* player = GameManager::instance->player.get();
  ASSERT_NE(player, nullptr);
  eng::Input& input = run.world().input();
  input.SetTouches({{0, {270, 480}}});
  run.Frames(1);
  const eng::Vec3 goal = run.world().Find("Goal")->transform().position();
  EventManager::instance().InvokeEvent("RelocatePlayer", eng::ToJson(goal - eng::Vec3{0, 0, 3}));
  run.Frames(2);
  input.SetTouches({{0, {270, 600}}});
  run.Seconds(1.5f);
  EXPECT_EQ(run.events().Count("PlayerOnGoal"), 1);
  EXPECT_FALSE(player->playerRotation->entity().activeSelf()) << "the body hides at the goal";
}

}  // namespace
}  // namespace game
