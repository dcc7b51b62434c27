#include "game/autoplay/auto_player.h"

#include <gtest/gtest.h>

#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/platform/input.h"
#include "engine/services/object_pool.h"
#include "game/autoplay/human_limits.h"
#include "game/autoplay/novice_player.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/enemy_movement_zombie.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/player/move360.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::FirstBossLevel;
using testing_support::GameRun;

// Frames of the real game with the built-in player's finger fed in before
// each, as the program does, until `done` or `limit` frames.
template <class Done>
void Play(GameRun& run, AutoPlayer& player, int limit, Done done) {
  for (int i = 0; i < limit && !done(); ++i) {
    const Finger f = player.Decide(run.world());
    if (f.down)
      run.world().input().SetTouches({{0, f.position}});
    else
      run.world().input().SetTouches({});
    run.Frames(1);
  }
}

TEST(AutoPlayer, WaitsForTheLobbyTapsToStartAndWalksToTheGoal) {
  GameRun run(std::nullopt, 1);
  ASSERT_TRUE(run.started()) << run.startError();
  AutoPlayer player;
  Play(run, player, 60 * 60, [&] { return run.events().Count("PlayerOnGoal") > 0; });
  auto& ev = run.events();
  ASSERT_EQ(ev.Count("PlayerOnGoal"), 1);
  EXPECT_EQ(ev.Count("PlayerDead"), 0);
  // One tap starts the stage, and only once the lobby is up.
  EXPECT_EQ(ev.Count("InitTouch"), 1);
  EXPECT_LT(ev.IndexOf("ShowBanner"), ev.IndexOf("InitTouch"));
  EXPECT_LT(ev.IndexOf("InitStage"), ev.IndexOf("PlayerOnGoal"));
  // The stage ended: the finger stays up and nothing presses the lobby.
  Play(run, player, 120, [] { return false; });
  EXPECT_EQ(ev.Count("InitTouch"), 1);
  EXPECT_EQ(run.world().input().rawTouches().size(), 0u);
}

TEST(AutoPlayer, AfterAWinTapsNextLevelAndStartsIt) {
  GameRun run(std::nullopt, 1);
  ASSERT_TRUE(run.started()) << run.startError();
  AutoPlayer player;
  auto& ev = run.events();
  Play(run, player, 2 * 60 * 60, [&] { return ev.Count("InitStage") == 2; });
  ASSERT_EQ(ev.Count("InitStage"), 2);
  // lobby -> stage -> victory summary -> next level -> lobby -> stage
  EXPECT_LT(ev.IndexOf("PlayerOnGoalEnd"), ev.IndexOf("EndStage"));
  EXPECT_EQ(ev.Count("ReloadStage"), 1);
  EXPECT_EQ(GameGlobal::Instance().gameProgress->myProgress.currentLevel, 2);
}

// The first seed from `from` on whose first win the coin video is pressed
// (`pressed`) or not.
uint64_t SeedWhoseFirstWin(bool pressed, uint64_t from = 0) {
  uint64_t seed = from;
  while (HumanLimits(seed).CoinVideo(1) != pressed) ++seed;
  return seed;
}

TEST(AutoPlayer, OnSomeWinsPressesTheCoinVideoWhichGoesOnToTheNextLevel) {
  for (bool pressed : {true, false}) {
    GameRun run(std::nullopt, 1);
    ASSERT_TRUE(run.started()) << run.startError();
    eng::LogCapture log;
    AutoPlayer player(SeedWhoseFirstWin(pressed));
    auto& ev = run.events();
    Play(run, player, 2 * 60 * 60, [&] { return ev.Count("InitStage") == 2; });
    ASSERT_EQ(ev.Count("InitStage"), 2) << pressed;
    EXPECT_EQ(log.Contains(eng::LogLevel::Info, "victory: press the coin video"), pressed);
    EXPECT_EQ(log.Contains(eng::LogLevel::Info, "victory: tap next level"), !pressed);
    // Either way the stage is left once and the level goes on.
    EXPECT_EQ(ev.Count("EndStage"), 1);
    EXPECT_EQ(GameGlobal::Instance().gameProgress->myProgress.currentLevel, 2) << pressed;
  }
}

// Zombies across the way that neither move nor take harm from the guns: the
// player waits for them a while, then squeezes past to the goal.
TEST(AutoPlayer, SqueezesPastZombiesThatStandInTheWayForGood) {
  GameRun run(std::nullopt, 1);
  ASSERT_TRUE(run.started()) << run.startError();
  eng::LogCapture log;
  AutoPlayer player;
  auto& ev = run.events();
  Play(run, player, 60 * 60, [&] { return ev.Count("InitStage") == 1; });
  ASSERT_EQ(ev.Count("InitStage"), 1);
  eng::ObjectPool& pool = run.world().Service<eng::ObjectPool>();
  for (float x : {-5.0f, 0.0f, 5.0f}) {
    eng::Entity* brute = pool.Spawn(eng::TemplateRef("Enemies/Brute"), {x, 0, 10}, eng::Quat::identity());
    ASSERT_NE(brute, nullptr);
    brute->GetComponent<EnemyMovementZombie>()->nav->speed = 0;
    EnemyManager::instance->AddEnemy(*brute);
  }
  Play(run, player, 60 * 60, [&] { return ev.Count("PlayerOnGoal") > 0 || ev.Count("PlayerDead") > 0; });
  EXPECT_EQ(ev.Count("PlayerOnGoal"), 1);
  EXPECT_EQ(ev.Count("PlayerDead"), 0);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "stand-off: nowhere in")) << "it did not wait first";
}

// Carried far past the goal and off the end of the ground, where no route
// is known and nothing stands round it: it walks back to the goal.
TEST(AutoPlayer, ComesBackToTheGoalFromFarPastItOffTheGround) {
  GameRun run(std::nullopt, 1);
  ASSERT_TRUE(run.started()) << run.startError();
  AutoPlayer player;
  auto& ev = run.events();
  Play(run, player, 60 * 60, [&] { return ev.Count("InitStage") == 1; });
  ASSERT_EQ(ev.Count("InitStage"), 1);
  Player* p = GameManager::instance->player.get();
  ASSERT_NE(p, nullptr);
  p->playerRotation->SetPosition({6, 0, 45});
  Play(run, player, 40 * 60, [&] { return ev.Count("PlayerOnGoal") > 0 || ev.Count("PlayerDead") > 0; });
  EXPECT_EQ(ev.Count("PlayerOnGoal"), 1);
}

// A death the player cannot steer out of: the character is struck down.
void StrikeDown(Player& p) {
  p.invencible = false;
  p.life = 1;
  p.DoDamage();
}

TEST(AutoPlayer, TakesTheRewardedContinueOnTheFirstDeathAndGivesUpOnTheSecond) {
  GameRun run(std::nullopt, 1);
  ASSERT_TRUE(run.started()) << run.startError();
  AutoPlayer player;
  auto& ev = run.events();
  Play(run, player, 60 * 60, [&] { return ev.Count("InitStage") == 1; });
  ASSERT_EQ(ev.Count("InitStage"), 1);
  run.Frames(30);
  ASSERT_NE(GameManager::instance->player.get(), nullptr);
  StrikeDown(*GameManager::instance->player.get());
  ASSERT_EQ(ev.Count("PlayerDead"), 1);
  // The video plays (in no time headless), the reward revives the character
  // where it fell and the stage goes on.
  Play(run, player, 10 * 60, [&] { return ev.Count("Alive") == 1; });
  ASSERT_EQ(ev.Count("Alive"), 1);
  Play(run, player, 120, [] { return false; });
  Player* revived = GameManager::instance->player.get();
  ASSERT_NE(revived, nullptr);
  EXPECT_GT(revived->life, 0);
  // The second death of the stage offers no video: it gives up, and the
  // lobby starts the level again.
  revived->invencible = false;
  StrikeDown(*revived);
  ASSERT_EQ(ev.Count("PlayerDead"), 2);
  Play(run, player, 20 * 60, [&] { return ev.Count("InitStage") == 2; });
  EXPECT_EQ(ev.Count("InitStage"), 2);
  EXPECT_EQ(ev.Count("Alive"), 1);
}

TEST(AutoPlayer, OnABossMapHuntsWhileTheGoalIsClosed) {
  GameRun run(std::nullopt, FirstBossLevel());
  ASSERT_TRUE(run.started()) << run.startError();
  eng::LogCapture log;
  AutoPlayer player;
  Play(run, player, 600, [] { return false; });
  EXPECT_EQ(run.events().Count("InitStage"), 1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "goal closed: hunt e_")) << "no hunt";
  EXPECT_FALSE(log.Contains("to the goal"));
}

// The novice on level 1 with the map's zombies gone: it holds the finger
// from the tap to the goal, lifting it not once.
TEST(NovicePlayer, HoldsAndDragsToTheGoalWithoutLifting) {
  GameRun run(std::nullopt, 1);
  ASSERT_TRUE(run.started()) << run.startError();
  AutoPlayer player(0, PlayStyle::Novice);
  auto& ev = run.events();
  Play(run, player, 60 * 60, [&] { return ev.Count("InitStage") == 1; });
  ASSERT_EQ(ev.Count("InitStage"), 1);
  EnemyManager::instance->ClearEnemiesDead();
  Play(run, player, 60 * 60, [&] { return ev.Count("PlayerOnGoal") > 0; });
  EXPECT_EQ(ev.Count("PlayerOnGoal"), 1);
  EXPECT_EQ(ev.Count("EndTouching"), 0);
  EXPECT_EQ(ev.Count("Explode"), 0);
}

// A character that cannot move: the novice lifts the finger once every 2 s
// and presses again, and does nothing else.
TEST(NovicePlayer, LiftsTheFingerOnlyWhenStuckForTwoSeconds) {
  GameRun run(std::nullopt, 1);
  ASSERT_TRUE(run.started()) << run.startError();
  eng::LogCapture log;
  AutoPlayer player(0, PlayStyle::Novice);
  auto& ev = run.events();
  Play(run, player, 60 * 60, [&] { return ev.Count("InitStage") == 1; });
  ASSERT_EQ(ev.Count("InitStage"), 1);
  EnemyManager::instance->ClearEnemiesDead();
  Player* p = GameManager::instance->player.get();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->movement.get(), nullptr);
  p->movement->speed = 0;
  Play(run, player, NovicePlayer::kStuckFrames - 5, [] { return false; });
  EXPECT_EQ(ev.Count("EndTouching"), 0) << "lifted before it was stuck for 2 s";
  Play(run, player, NovicePlayer::kStuckFrames + 10, [] { return false; });
  EXPECT_EQ(ev.Count("EndTouching"), 2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "stuck for 2 s at"));
  EXPECT_EQ(ev.Count("PlayerOnGoal"), 0);
}

// A newcomer watches no video to go on: after a death it waits for the
// give-up button, and the lobby starts the level again.
TEST(NovicePlayer, GivesUpAfterADeathWithoutTheVideoAndTriesAgain) {
  GameRun run(std::nullopt, 1);
  ASSERT_TRUE(run.started()) << run.startError();
  eng::LogCapture log;
  AutoPlayer player(0, PlayStyle::Novice);
  auto& ev = run.events();
  Play(run, player, 60 * 60, [&] { return ev.Count("InitStage") == 1; });
  ASSERT_EQ(ev.Count("InitStage"), 1);
  ASSERT_NE(GameManager::instance->player.get(), nullptr);
  StrikeDown(*GameManager::instance->player.get());
  Play(run, player, 20 * 60, [&] { return ev.Count("InitStage") == 2; });
  EXPECT_EQ(ev.Count("InitStage"), 2);
  EXPECT_EQ(ev.Count("Alive"), 0);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "died: give up rather than watch a video"));
  EXPECT_EQ(GameGlobal::Instance().gameProgress->myProgress.currentLevel, 1);
}

TEST(AutoPlayer, NamesItsKinds) {
  EXPECT_EQ(ParsePlayStyle("skilled"), PlayStyle::Skilled);
  EXPECT_EQ(ParsePlayStyle("novice"), PlayStyle::Novice);
  EXPECT_EQ(ParsePlayStyle("Novice"), std::nullopt);
  EXPECT_EQ(AutoPlayer().style(), PlayStyle::Skilled);
}

}  // namespace
}  // namespace game
