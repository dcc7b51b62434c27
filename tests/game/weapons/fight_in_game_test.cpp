// The fight in the whole game, on level 1 with the shipped character and
// zombies: guns that turn and kill, a bar that fills, a touch that kills the
// player, and special ammunition that runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/platform/input.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/enemy_movement.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_aim.h"
#include "game/weapons/weapon_manager.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

constexpr float kX = 270, kY = 480;  // the middle of the screen

// Horizontal angle, in degrees, from the pivot's forward axis to its target.
float AngleToTarget(const WeaponAim& aim) {
  eng::Vec3 f = aim.pivot->forward();
  // Both vectors lose their height before they are compared, so a target above or below the pivot
  // adds nothing to the angle.
  eng::Vec3 d = aim.target->position() - aim.pivot->position();
  f.y = d.y = 0;
  return eng::Angle(f, d);
}

float LocalYaw(const WeaponAim& aim) { return aim.pivot->localEulerAngles().y; }

// Size of the turn between two yaws, the short way round. The shift by 540 keeps the sum positive
// for fmod, and taking 180 off again leaves a value from -180 to 180. From 359 to 1: 1 - 359 + 540
// = 182, less 180 gives 2 degrees and not 358.
float YawStep(float before, float after) {
  float d = std::fmod(after - before + 540.0f, 360.0f) - 180.0f;
  return std::fabs(d);
}

TEST(FightInGame, HoldingStillNearZombiesTurnsTheGunsAndKillsThemUntilTheBarIsFull) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  Player* player = GameManager::instance->player.get();
  ASSERT_NE(player, nullptr);
  eng::Input& input = run.world().input();
  input.SetTouches({{0, {kX, kY}}});
  run.Frames(1);
  ASSERT_EQ(run.events().Count("InitStage"), 1);
  EnemyManager* registry = EnemyManager::instance;
  ASSERT_NE(registry, nullptr);
  const int total = static_cast<int>(registry->enemies.size());
  ASSERT_GT(total, 0) << "level 1 has zombies";
  // The guns' fight, not the chase: the zombies stand where they were put.
  for (const auto& data : registry->enemies)
    if (EnemyMovement* m = data->data.movement.get()) m->Stop();

  std::map<EnemyController*, float> startScale;
  for (const auto& data : registry->enemies)
    if (auto* c = data->GetComponent<EnemyController>()) startScale[c] = c->transform().localScale().x;

  WeaponAim& aim = *player->weapon1;
  const float step = aim.angularSpeed / 5 * GameRun::kFrame;
  int turningFrames = 0;
  bool shrank = false;
  // Level 1's zombies stand in small groups up the street, some to its
  // sides: walk up it while the guns have nobody to aim at and hold still
  // while they fight, until every zombie is dead (short of the goal, which
  // would end the stage).
  for (int frame = 0; frame < 60 * 40 && run.events().Count("EnemyDie") < total; ++frame) {
    const bool walk = frame > 60 && !aim.target && player->playerRotation->position().z < 40.0f;
    input.SetTouches({{0, {kX, walk ? kY + 100 : kY}}});
    const bool engaged = aim.shooting && aim.target;
    const float angle = engaged ? AngleToTarget(aim) : 0;
    const float yaw = LocalYaw(aim);
    run.Frames(1);
    // The body may still be turning from the walk, which moves the aimers
    // with it; a frame in which an aimer far off its target turns by exactly
    // its own rate shows the constant turn.
    if (engaged && aim.shooting && angle > aim.kLockAngle + 2 * step && !walk &&
        std::fabs(YawStep(yaw, LocalYaw(aim)) - step) < 1e-3f)
      ++turningFrames;
    for (auto& [c, scale] : startScale)
      if (c->life > 0 && c->life < c->MaxLife && c->transform().localScale().x < scale - 1e-4f)
        shrank = true;
  }
  EXPECT_GT(turningFrames, 0) << "an aimer turned at its constant rate at least once";
  EXPECT_TRUE(shrank) << "a hurt zombie is smaller than a fresh one";
  EXPECT_EQ(run.events().Count("PlayerDead"), 0);
  ASSERT_EQ(run.events().Count("EnemyDie"), total);

  std::set<std::string> ids, expected;
  float lastBar = 0;
  for (const auto& e : run.events().events()) {
    if (e.name == "EnemyDie") ids.insert(*e.payload);
    if (e.name == "UpdateBar") {
      const float bar = std::stof(*e.payload);
      EXPECT_GT(bar, lastBar) << "the bar only rises";
      lastBar = bar;
    }
  }
  for (int i = 1; i <= total; ++i) expected.insert("e_" + std::to_string(i));
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(*run.events().Last("UpdateBar")->payload, "1.0");
}

TEST(FightInGame, WalkingIntoAZombieKillsThePlayerOnce) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  Player* player = GameManager::instance->player.get();
  eng::Input& input = run.world().input();
  input.SetTouches({{0, {kX, kY}}});
  run.Frames(1);
  ASSERT_FALSE(EnemyManager::instance->enemies.empty());
  const eng::Vec3 zombie = EnemyManager::instance->enemies.front()->transform().position();
  // Puts the player 0.2 units beside the zombie by an event, so the touch does not depend on
  // steering there.
  EventManager::instance().InvokeEvent("RelocatePlayer", eng::ToJson(zombie + eng::Vec3{0.2f, 0, 0}));
  run.Seconds(1);
  EXPECT_EQ(run.events().Count("PlayerDead"), 1);
  EXPECT_FALSE(player->playerRotation->entity().activeSelf()) << "a dead player's body hides";
  // Lifting the finger and waiting on checks that neither the release nor the continued contact
  // brings a second death or an explosion.
  input.SetTouches({});
  run.Seconds(1);
  EXPECT_EQ(run.events().Count("PlayerDead"), 1);
  EXPECT_EQ(run.events().Count("Explode"), 0) << "a dead player does not explode";
}

TEST(FightInGame, RunningOutOfSpecialAmmunitionShowsTheMainPair) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  GameProgress& progress = *GameGlobal::Instance().gameProgress;
  ASSERT_NE(progress.secondWeapon, 0) << "the game starts with a special weapon";
  progress.bullets = 0.5f;
  Player* player = GameManager::instance->player.get();
  WeaponManager& manager = *player->weapon1->manager;
  const int special = manager.current;
  ASSERT_NE(special, 0);
  ASSERT_FALSE(manager.weapons[static_cast<size_t>(special)].left->infinite);

  eng::Input& input = run.world().input();
  input.SetTouches({{0, {kX, kY}}});
  run.Frames(1);
  // Up the street to level 1's first zombies, at whom the special pair fires.
  input.SetTouches({{0, {kX, kY + 100}}});
  for (int i = 0; i < 60 * 10 && run.events().Count("ChangeWeapon") == 0; ++i) run.Frames(1);
  ASSERT_EQ(run.events().Count("ChangeWeapon"), 1);
  EXPECT_EQ(*run.events().Last("ChangeWeapon")->payload, "0");
  EXPECT_EQ(manager.current, 0);
  EXPECT_TRUE(manager.weapons[0].left->entity().activeSelf());
  EXPECT_TRUE(manager.weapons[0].right->entity().activeSelf());
  EXPECT_FALSE(manager.weapons[static_cast<size_t>(special)].left->entity().activeSelf());
  EXPECT_EQ(progress.secondWeapon, 0);
  run.Seconds(1);
  EXPECT_EQ(run.events().Count("ChangeWeapon"), 1) << "the main pair is infinite";
}

}  // namespace
}  // namespace game
