/*
 * Drives the goal inside a running game and counts the events it raises: PlayerOnGoal when a touch
 * is accepted, PlayerOnGoalEnd once the celebration is over. Some tests call the goal's methods
 * directly, others move the character's body and let the trigger do it. On boss maps the zombies
 * left in the registry decide whether a touch is accepted. Each game must reach the lobby before
 * the goal, map and registry are looked up, and the event log is cleared just before the part that
 * is counted. The last test reloads the map itself and checks what is left of the earlier build.
 */
#include "game/levels/goal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/levels/enemies_generation.h"
#include "game/levels/map_data.h"
#include "game/player/player.h"
#include "game/weapons/trigger_target.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

// Covers one full cycle on an ordinary map: the goal takes the marker's position, a touch starts
// the animation and fireworks, the end event follows, and a relocation resets all of it.
TEST(GoalTest, FollowsTheMarkerAndEndsTheStageAfterItsCelebration) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  eng::Entity* goalEntity = run.world().Find("Goal");
  ASSERT_NE(goalEntity, nullptr);
  auto* goal = goalEntity->GetComponent<Goal>();
  auto* map = GameManager::instance->lastLevel->GetComponent<MapData>();
  EXPECT_EQ(goalEntity->transform().position(), map->goal->position());
  EXPECT_FALSE(map->goal->entity().activeSelf()) << "the marker itself is hidden";

  run.events().Clear();
  goal->PlayerOnGoal();
  EXPECT_EQ(run.events().Count("PlayerOnGoal"), 1);
  ASSERT_NE(goal->anim.get(), nullptr);
  EXPECT_TRUE(goal->anim->GetBool("Goal"));
  EXPECT_TRUE(goal->fireworks->activeSelf());
  // The two waits bracket the celebration: no end event after 1.9 seconds, exactly one after 2.1.
  run.Seconds(1.9f);
  EXPECT_EQ(run.events().Count("PlayerOnGoalEnd"), 0);
  run.Seconds(0.2f);
  EXPECT_EQ(run.events().Count("PlayerOnGoalEnd"), 1);

  // A relocation puts it back to rest.
  EventManager::instance().InvokeEvent("RelocateGoal", eng::ToJson(eng::Vec3{1, 2, 3}));
  EXPECT_FALSE(goal->anim->GetBool("Goal"));
  EXPECT_FALSE(goal->fireworks->activeSelf());
  EXPECT_EQ(goalEntity->transform().position(), (eng::Vec3{1, 2, 3}));
}

// On a boss map the goal stays shut while a zombie stands. When the last one
// falls, a character still inside ends the stage there and then; one that
// has walked out ends it by coming back.
TEST(GoalTest, OnABossMapTheGoalOpensOnlyOnceTheLastEnemyIsDead) {
  // Each pass starts its own game, because the first one leaves the zombies dead and the stage
  // ended.
  for (const bool staysInside : {true, false}) {
    SCOPED_TRACE(staysInside ? "waits inside" : "walks out");
    GameRun run;
    ASSERT_TRUE(run.UntilLobby());
    auto* goal = run.world().Find("Goal")->GetComponent<Goal>();
    auto* map = GameManager::instance->lastLevel->GetComponent<MapData>();
    // Set once the map is already built, so the goal has to look at the flag when it is touched or
    // when a zombie dies, not when the level loads.
    map->isBoss = true;
    EnemyManager* registry = EnemyManager::instance;
    ASSERT_NE(registry, nullptr);
    ASSERT_GT(registry->enemies.size(), 2u) << "the map's areas hold zombies";
    // The loop ends only because a killing hit takes the zombie out of the registry at once, with
    // no frame run in between; the damage must therefore be enough to kill.
    while (registry->enemies.size() > 2)
      registry->enemies.back()->controller()->ReceiveDamage("Hability", 1000);
    run.events().Clear();
    // Refused, but not forgotten: with no second touch, this is the one that ends the stage in the
    // pass where the character stays inside.
    goal->PlayerOnGoal();
    EXPECT_EQ(run.events().Count("PlayerOnGoal"), 0) << "two zombies still stand";
    EXPECT_TRUE(goal->GetComponent<eng::AudioSource>()->isPlaying()) << "the touch still sounds";
    registry->enemies.back()->controller()->ReceiveDamage("Hability", 1000);
    EXPECT_EQ(run.events().Count("PlayerOnGoal"), 0) << "one zombie still stands";
    // Leaving cancels the waiting touch, so the last death below must raise nothing in this pass.
    if (!staysInside) goal->PlayerOffGoal();
    // The last death: it raises the event itself for a character still inside (count 1), while the
    // one who left (count 0) has to touch the goal again.
    registry->enemies.front()->controller()->ReceiveDamage("Hability", 1000);
    EXPECT_EQ(run.events().Count("PlayerOnGoal"), staysInside ? 1 : 0);
    if (!staysInside) goal->PlayerOnGoal();
    // Both passes meet here with exactly one event, so the opening and the touch are never both
    // counted.
    EXPECT_EQ(run.events().Count("PlayerOnGoal"), 1);
    run.Seconds(2.1f);
    EXPECT_EQ(run.events().Count("PlayerOnGoalEnd"), 1);
  }
}

// The character's body, with what the goal's trigger looks for on it.
eng::Entity& TriggeringBody(GameRun& run) {
  // Adds only the components the body lacks, so it works whatever the player's template already
  // carries. The rigidbody is kinematic because the tests place the body themselves through its
  // transform.
  Player* player = GameManager::instance->player.get();
  EXPECT_NE(player, nullptr);
  eng::Entity& body = player->playerRotation->entity();
  if (!body.GetComponent<eng::Rigidbody>()) body.AddComponent<eng::Rigidbody>().SetKinematic(true);
  if (!body.GetComponent<eng::Collider>()) body.AddComponent<eng::CapsuleCollider>();
  if (!body.GetComponent<TriggerTarget>()) body.AddComponent<TriggerTarget>().tags = {"Player"};
  // Lets the new components take part in the simulation before the body is moved. As frames run
  // here, callers clear the event log after this call.
  run.Frames(2);
  return body;
}

TEST(GoalTest, WalkingIntoTheGoalEndsTheStage) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  eng::Entity& body = TriggeringBody(run);
  run.events().Clear();
  // The body is put straight onto the goal and stays there for five frames; a count of 1 shows
  // that only the entry matters, not each frame of contact.
  body.transform().SetPosition(run.world().Find("Goal")->transform().position());
  run.Frames(5);
  EXPECT_EQ(run.events().Count("PlayerOnGoal"), 1);
}

// Through the scene's own trigger bindings: entry and exit both reach the goal.
TEST(GoalTest, ABossGoalOpensUnderTheCharacterWaitingInIt) {
  for (const bool staysInside : {true, false}) {
    SCOPED_TRACE(staysInside ? "waits inside" : "walked out");
    GameRun run;
    ASSERT_TRUE(run.UntilLobby());
    GameManager::instance->lastLevel->GetComponent<MapData>()->isBoss = true;
    EnemyManager* registry = EnemyManager::instance;
    ASSERT_GT(registry->enemies.size(), 1u);
    // Leaves one zombie standing, so the goal is still shut when the body enters it.
    while (registry->enemies.size() > 1)
      registry->enemies.back()->controller()->ReceiveDamage("Hability", 1000);
    eng::Entity& body = TriggeringBody(run);
    const eng::Vec3 goal = run.world().Find("Goal")->transform().position();
    run.events().Clear();
    body.transform().SetPosition(goal);
    run.Frames(5);
    if (!staysInside) {
      // Six units to the side is clear of the trigger, and the frames after it let the exit reach
      // the goal before the last zombie falls.
      body.transform().SetPosition(goal + eng::Vec3{6, 0, 0});
      run.Frames(5);
    }
    EXPECT_EQ(run.events().Count("PlayerOnGoal"), 0) << "a zombie still stands";
    registry->enemies.front()->controller()->ReceiveDamage("Hability", 1000);
    run.Frames(1);
    EXPECT_EQ(run.events().Count("PlayerOnGoal"), staysInside ? 1 : 0);
  }
}

TEST(MapDataTest, ReloadingTwiceRelocatesTwiceAndSpawnsTwice) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  auto* map = GameManager::instance->lastLevel->GetComponent<MapData>();
  ASSERT_FALSE(map->generators.empty());
  EnemyManager* registry = EnemyManager::instance;
  ASSERT_NE(registry, nullptr);
  // What one build should spawn, summed over the map's generators; had the second reload added to
  // the first, the registry would hold twice this.
  size_t perBuild = 0;
  for (const auto& gen : map->generators) perBuild += static_cast<size_t>(gen->total);
  ASSERT_GT(perBuild, 0u);
  run.events().Clear();
  map->Reload();
  // Remembers the first build's bodies, because the registry lists only the second build's after
  // the next reload.
  std::vector<eng::Ref<eng::Entity>> first;
  for (const auto& e : registry->enemies) first.emplace_back(&e->entity());
  map->Reload();
  EXPECT_EQ(run.events().Count("RelocateGoal"), 2);
  EXPECT_EQ(run.events().Count("RelocatePlayer"), 2);
  // Index 0 is the first event since the log was cleared, so this relies on a reload announcing
  // the goal before anything else. Both reloads must send the same position.
  EXPECT_EQ(*run.events().events()[0].payload, *run.events().Last("RelocateGoal")->payload);
  // Cleared in between: one build's enemies, numbered from 1 again, and the
  // first build's bodies back in the pool or reused, never left standing.
  ASSERT_EQ(registry->enemies.size(), perBuild);
  EXPECT_EQ(registry->enemies.front()->data.id, "e_1");
  for (const auto& e : first) {
    // A body taken again from the pool is active, so being inactive can be asked only of those
    // that no registry entry points to.
    const bool reused = std::any_of(registry->enemies.begin(), registry->enemies.end(),
                                    [&](const auto& d) { return &d->entity() == e.get(); });
    EXPECT_TRUE(reused || !e->activeSelf());
  }
}

}  // namespace
}  // namespace game
