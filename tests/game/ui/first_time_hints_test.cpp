// The first-time hints on level 1 and the arrow towards an off-screen goal:
// "hold and drag" shows until the first drag, "lift to blast" from the first
// charged ring to the first blast, each remembered in prefs.json under a key
// of its own (never in the record), and a hint key of the wrong kind falls
// back to its default with one error line while the rest of the file is kept.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/input.h"
#include "game/abilities/hability.h"
#include "game/abilities/hability_manager.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"
#include "game/progress/progress_stream.h"
#include "game/ui/goal_pointer.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

constexpr float kX = GameRun::kWidth / 2.0f, kY = GameRun::kHeight / 2.0f;

GameProgress& Progress() { return *GameGlobal::Instance().gameProgress; }

bool Shown(GameRun& run, const char* path) {
  eng::Entity* e = run.world().Find(path);
  return e && e->activeInHierarchy();
}

Hability& CurrentHability() {
  Player* player = GameManager::instance->player.get();
  return *player->entity().GetComponentInChildren<HabilityManager>(true)->Current();
}

TEST(FirstTimeHints, EachShowsUntilItsLessonIsDoneAndIsRememberedUnderItsOwnKey) {
  std::string saved;
  {
    GameRun run;
    ASSERT_TRUE(run.UntilLobby());
    EXPECT_FALSE(Shown(run, "Canvas/Guide/DragHint")) << "not in the lobby";
    run.Tap(kX, kY);
    run.Frames(10);
    EXPECT_TRUE(Shown(run, "Canvas/Guide/DragHint")) << "a stage started by a tap, no drag yet";
    EXPECT_FALSE(Shown(run, "Canvas/Guide/BlastHint"));

    eng::Input& input = run.world().input();
    input.SetTouches({{0, {kX, kY}}});
    run.Frames(1);
    input.SetTouches({{0, {kX, kY + 100}}});
    run.Frames(5);
    EXPECT_FALSE(Shown(run, "Canvas/Guide/DragHint")) << "gone at the first drag";
    EXPECT_FALSE(Shown(run, "Canvas/Guide/BlastHint")) << "the ring has only begun";
    // Lifting before the ring is charged sets off a blast but teaches nothing.
    input.SetTouches({});
    run.Frames(2);
    input.SetTouches({{0, {kX, kY}}});
    for (int i = 0; i < 60 * 5 && run.events().Count("ExplodeEnd") == 0; ++i) run.Frames(1);
    ASSERT_EQ(run.events().Count("ExplodeEnd"), 1);
    EXPECT_EQ(Progress().hintBlastDone, 0);

    Hability& h = CurrentHability();
    h.target = h.MaxSize;
    for (int i = 0; i < 60 * 5 && !Shown(run, "Canvas/Guide/BlastHint"); ++i) run.Frames(1);
    EXPECT_TRUE(Shown(run, "Canvas/Guide/BlastHint")) << "the ring grew to " << h.currentScale;
    input.SetTouches({});
    run.Frames(2);
    EXPECT_FALSE(Shown(run, "Canvas/Guide/BlastHint")) << "gone at the lift";
    EXPECT_EQ(Progress().hintDragDone, 1);
    EXPECT_EQ(Progress().hintBlastDone, 1);

    const DTOGameProgress record = Progress().myProgress;
    run.Quit();
    std::ifstream in(run.dataDir() / "prefs.json");
    const nlohmann::ordered_json prefs = nlohmann::ordered_json::parse(in, nullptr, false);
    EXPECT_EQ(prefs["hintDragDone"], 1);
    EXPECT_EQ(prefs["hintBlastDone"], 1);
    EXPECT_EQ(prefs["progress"], EncodeProgress(record)) << "nothing of the hints in the record";
    saved = prefs.dump();
  }
  // The next run remembers: a stage with no drag shows no hand.
  GameRun again(saved);
  ASSERT_TRUE(again.UntilLobby());
  again.Tap(kX, kY);
  again.Frames(30);
  EXPECT_FALSE(Shown(again, "Canvas/Guide/DragHint"));
}

TEST(FirstTimeHints, AHintKeyOfTheWrongKindTakesItsDefaultWithOneErrorAndTheRestIsKept) {
  const struct {
    const char* key;
    const char* stored;  // JSON
  } cases[] = {{"hintDragDone", "\"yes\""}, {"hintDragDone", "0.5"}, {"hintBlastDone", "[1]"},
               {"hintBlastDone", "true"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
    nlohmann::ordered_json prefs = {{"useVibration", 0}, {"hintDragDone", 1}, {"hintBlastDone", 1}};
    prefs[c.key] = nlohmann::ordered_json::parse(c.stored);
    eng::LogCapture log;
    GameRun run(prefs.dump());
    ASSERT_TRUE(run.started());
    const std::string key = c.key;
    EXPECT_EQ(key == "hintDragDone" ? Progress().hintDragDone : Progress().hintBlastDone, 0);
    EXPECT_EQ(key == "hintDragDone" ? Progress().hintBlastDone : Progress().hintDragDone, 1);
    EXPECT_EQ(Progress().useVibration, 0);
    size_t naming = 0;
    for (const auto& line : log.lines())
      naming += line.level == eng::LogLevel::Error && line.text.find("\"" + key + "\"") != std::string::npos;
    EXPECT_EQ(naming, 1u);
  }
}

TEST(GoalPointer, PointsFromTheCentreToTheEdgeTowardsAGoalOffScreenAndHidesOnScreen) {
  const eng::Vec2 size{540, 960};
  const struct {
    eng::Vec3 viewport;
    bool shown;
    eng::Vec2 offset;
    float degrees;
  } cases[] = {
      {{0.5f, 0.5f, 10}, false, {}, 0},
      {{0.95f, 0.5f, 10}, false, {}, 0},          // near the edge, still inside
      {{0.5f, 1.5f, 10}, true, {0, 380}, 0},      // ahead, above the top: points up
      {{0.5f, -2, 10}, true, {0, -380}, -180},    // below: points down
      {{3, 0.5f, 10}, true, {170, 0}, -90},       // right
      {{0.5f, 0.9f, -10}, true, {0, -380}, -180}, // behind the camera: mirrored
      {{1.5f, 1.5f, 10}, true, {170, 170 * 960.0f / 540.0f}, -90 + 60.64f},
      {{0.5f, 3, 10}, true, {0, 280}, 0},         // the top's own inset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewport.x << ", " << c.viewport.y << ", " << c.viewport.z);
    eng::Vec2 offset;
    float degrees = 0;
    const float top = c.viewport.y == 3 ? 200 : 100;
    ASSERT_EQ(GoalPointer::Place(c.viewport, size, 100, top, 0.04f, offset, degrees), c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(offset.x, c.offset.x, 0.5f);
    EXPECT_NEAR(offset.y, c.offset.y, 0.5f);
    EXPECT_NEAR(degrees, c.degrees, 0.1f);
  }
}

}  // namespace
}  // namespace game
