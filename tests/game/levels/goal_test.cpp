#include "game/levels/goal.h"

#include <gtest/gtest.h>

#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/game_manager.h"
#include "game/levels/enemies_generation.h"
#include "game/levels/map_data.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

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
  EXPECT_TRUE(goal->celebrating);
  EXPECT_TRUE(goal->fireworks->activeSelf());
  run.Seconds(1.9f);
  EXPECT_EQ(run.events().Count("PlayerOnGoalEnd"), 0);
  run.Seconds(0.2f);
  EXPECT_EQ(run.events().Count("PlayerOnGoalEnd"), 1);

  // A relocation puts it back to rest.
  EventManager::instance().InvokeEvent("RelocateGoal", eng::ToJson(eng::Vec3{1, 2, 3}));
  EXPECT_FALSE(goal->celebrating);
  EXPECT_FALSE(goal->fireworks->activeSelf());
  EXPECT_EQ(goalEntity->transform().position(), (eng::Vec3{1, 2, 3}));
}

TEST(MapDataTest, ReloadingTwiceRelocatesTwiceAndSpawnsTwice) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  auto* map = GameManager::instance->lastLevel->GetComponent<MapData>();
  ASSERT_FALSE(map->generators.empty());
  EnemiesGeneration* gen = map->generators[0].get();
  const int spawned = gen->generatedTimes;
  run.events().Clear();
  map->Reload();
  map->Reload();
  EXPECT_EQ(run.events().Count("RelocateGoal"), 2);
  EXPECT_EQ(run.events().Count("RelocatePlayer"), 2);
  EXPECT_EQ(*run.events().events()[0].payload, *run.events().Last("RelocateGoal")->payload);
  EXPECT_EQ(gen->generatedTimes, spawned + 2);
}

}  // namespace
}  // namespace game
