/*
 * Runs the game through GameRun and checks what GameManager does with the map, the character, the
 * time scale, vibration and analytics. The flow tests wait for the lobby, raise events by name and
 * then step frames, because maps and characters are replaced over several frames rather than
 * inside the raise. Level and skin come from the stored progress, so a test changes myProgress
 * before raising the event that reads it. Results are read from GameManager::instance, the run's
 * event record, engine services and the log capture.
 */
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/services/analytics_client.h"
#include "engine/services/haptics.h"
#include "game/core/event_manager.h"
#include "game/core/game_global.h"
#include "game/core/loader.h"
#include "game/levels/maps_loader.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"
#include "game/progress/progress_stream.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

// The game's own analytics events so far (the capture must still hold them all).
std::vector<std::string> GameEvents(eng::World& world) {
  const auto& analytics = world.Service<eng::AnalyticsClient>();
  // The count goes on past what the list holds, so a difference means that events were dropped and
  // the names below would be incomplete. That is reported as a failure instead of returning a
  // short list unnoticed.
  if (analytics.capturedCount() > analytics.capturedEvents().size())
    ADD_FAILURE() << "more analytics events than the capture holds; read the file instead";
  std::vector<std::string> names;
  for (const auto& e : analytics.capturedEvents())
    if (e.name != "session_start" && e.name != "session_end") names.push_back(e.name);
  return names;
}

TEST(GameManagerFlow, StartsUpBehindTheLoadingScreenAndWaitsForATouch) {
  GameRun run;
  ASSERT_TRUE(run.started()) << run.startError();
  ASSERT_TRUE(run.UntilLobby());
  GameManager* gm = GameManager::instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->SceneReady);
  EXPECT_TRUE(gm->TimeReady);
  // The banner event marks the end of the wait behind the loading screen, which lasts at least
  // three seconds.
  EXPECT_GE(run.events().Last("ShowBanner")->time, 3.0f);
  EXPECT_EQ(run.world().GetScene("Loading"), nullptr);
  ASSERT_TRUE(gm->lastLevel);
  EXPECT_EQ(gm->lastLevel->name(), "Map1(Clone)");
  EXPECT_EQ(gm->currentLevel, 1);
  run.Frames(5);
  EXPECT_TRUE(gm->player);
  EXPECT_FALSE(gm->inStage);
  EXPECT_EQ(GameEvents(run.world()), std::vector<std::string>{"start_app"});
}

TEST(GameManagerFlow, AStoredLevelBelowOnePlaysLevelOne) {
  // The smallest int is included because subtracting one from it would overflow, unlike 0 or -1.
  for (int stored : {0, -1, std::numeric_limits<int>::min()}) {
    DTOGameProgress odd = DTOGameProgress::FirstRun();
    odd.currentLevel = stored;
    nlohmann::json prefs;
    // The odd progress goes in through the encoded preferences, so it takes the same path as a
    // saved game.
    prefs["progress"] = EncodeProgress(odd);
    // Must exist before the run, as the error is logged on the way to the lobby.
    eng::LogCapture log;
    GameRun run(prefs.dump());
    ASSERT_TRUE(run.UntilLobby()) << stored;
    GameManager* gm = GameManager::instance;
    ASSERT_TRUE(gm->lastLevel) << stored;
    EXPECT_EQ(gm->lastLevel->name(), "Map1(Clone)") << stored;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "currentLevel " + std::to_string(stored)));
    // The level is corrected in the progress itself, not just for the choice of map.
    EXPECT_EQ(GameGlobal::Instance().gameProgress->myProgress.currentLevel, 1);
  }
}

TEST(GameManagerFlow, TheFirstTouchStartsOneStage) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  auto& bus = EventManager::instance();
  bus.InvokeEvent("InitTouch");
  // The stage is already running, so the second touch must not start another or send a second
  // level_start.
  bus.InvokeEvent("InitTouch");
  EXPECT_EQ(run.events().Count("InitStage"), 1);
  EXPECT_TRUE(GameManager::instance->inStage);
  const auto& sent = run.world().Service<eng::AnalyticsClient>().capturedEvents();
  ASSERT_EQ(GameEvents(run.world()), (std::vector<std::string>{"start_app", "level_start"}));
  // A session event may follow level_start in the capture, in which case it is the last but one.
  const auto& props = sent.back().name == "level_start" ? sent.back().properties
                                                        : sent[sent.size() - 2].properties;
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0].first, "level_id");
  EXPECT_EQ(std::get<int64_t>(props[0].second), 1);
  EXPECT_EQ(props[1].first, "internal_level_id");
  EXPECT_EQ(std::get<std::string>(props[1].second), "Map1");
  // Death and the end of a stage clear it; a revive sets it again.
  bus.InvokeEvent("PlayerDead");
  EXPECT_FALSE(GameManager::instance->inStage);
  bus.InvokeEvent("Alive");
  EXPECT_TRUE(GameManager::instance->inStage);
  bus.InvokeEvent("EndStage");
  EXPECT_FALSE(GameManager::instance->inStage);
}

TEST(GameManagerFlow, ATapAtTheCentreOfTheLobbyStartsTheStage) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  // Goes through real touch input instead of raising InitTouch directly; the order of the two
  // events shows that the tap led to the stage.
  run.Tap(270, 480);
  EXPECT_EQ(run.events().Count("InitStage"), 1);
  EXPECT_LT(run.events().IndexOf("InitTouch"), run.events().IndexOf("InitStage"));
}

TEST(GameManagerFlow, PauseTogglesBetweenOneAndZero) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  struct Case {
    float before, after;
  };
  // Only a scale of exactly 1 pauses. The others, 0.5 and 2 included, go to 1, so a changed speed
  // is not restored after a pause.
  for (Case c : {Case{1, 0}, Case{0, 1}, Case{0.5f, 1}, Case{2, 1}}) {
    run.world().time().timeScale = c.before;
    EventManager::instance().InvokeEvent("Pause");
    EXPECT_EQ(run.world().time().timeScale, c.after) << "from " << c.before;
  }
}

TEST(GameManagerFlow, VibrationIsThrottledAndFollowsTheSetting) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  auto& haptics = run.world().Service<eng::Haptics>();
  auto& bus = EventManager::instance();
  bus.InvokeEvent("Vibrate");
  run.Seconds(0.1f);
  bus.InvokeEvent("Vibrate");  // inside the 0.25 s spacing: dropped
  EXPECT_EQ(haptics.pulseCount(), 1);
  // Now 0.3 s after the first pulse but 0.2 s after the dropped request. The pulse goes through,
  // so a dropped request does not restart the spacing.
  run.Seconds(0.2f);
  bus.InvokeEvent("Vibrate");
  EXPECT_EQ(haptics.pulseCount(), 2);

  // Waits out the spacing, so that only the setting can explain the missing pulse.
  run.Seconds(0.3f);
  GameGlobal::Instance().gameProgress->useVibration = 0;
  bus.InvokeEvent("Vibrate");
  EXPECT_EQ(haptics.pulseCount(), 2);
  EXPECT_FALSE(GameManager::instance->vibrate);  // no cooldown started either
}

TEST(GameManagerFlow, RetryKeepsTheMapCopyButReplacesTheCharacter) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  run.Frames(5);
  GameManager* gm = GameManager::instance;
  // These references turn false once their object is destroyed, which tells a kept copy from a new
  // one of the same name.
  eng::Ref<eng::Entity> map = gm->lastLevel;
  eng::Ref<Player> before = gm->player;
  ASSERT_TRUE(before);
  // The lobby has already relocated the player, so the retry is measured against this count.
  const int relocations = run.events().Count("RelocatePlayer");
  EventManager::instance().InvokeEvent("ReloadStage");
  run.Frames(5);
  EXPECT_EQ(gm->lastLevel, map);
  EXPECT_FALSE(before);
  ASSERT_TRUE(gm->player);
  EXPECT_GT(run.events().Count("RelocatePlayer"), relocations);
  // A new level number builds a new map copy.
  GameGlobal::Instance().gameProgress->myProgress.currentLevel = 2;
  EventManager::instance().InvokeEvent("ReloadStage");
  run.Frames(5);
  EXPECT_FALSE(map);
  ASSERT_TRUE(gm->lastLevel);
  EXPECT_EQ(gm->lastLevel->name(), "Map2(Clone)");
}

TEST(GameManagerFlow, ChangingSkinReplacesTheCharacterWhereItStood) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  run.Frames(5);
  GameManager* gm = GameManager::instance;
  // A place away from the start, so that the new character's position shows it was taken over from
  // the old one.
  gm->player->playerRotation->SetPosition({3, 0, 4});
  GameGlobal::Instance().gameProgress->myProgress.currentSkin = 5;
  // Start-up events would otherwise count towards the StopCamera and order checks below.
  run.events().Clear();
  EventManager::instance().InvokeEvent("ChangePlayer");
  // The old character goes at the end of the next frame; the new one comes in
  // the frame after, where the old one stood, and moves to the start a frame later.
  run.Frames(2);
  ASSERT_TRUE(gm->player);
  EXPECT_EQ(gm->player->entity().name(), "Character5(Clone)");
  EXPECT_EQ(gm->player->playerRotation->position(), (eng::Vec3{3, 0, 4}));
  EXPECT_EQ(run.events().Count("StopCamera"), 0);
  run.Frames(1);
  EXPECT_EQ(run.events().Count("StopCamera"), 1);
  // The camera must be frozen before the character jumps to the start, or it would follow the
  // jump.
  EXPECT_LT(run.events().IndexOf("StopCamera"), run.events().IndexOf("RelocatePlayer"));
}

TEST(GameManagerFlow, AnOutOfRangeSkinFallsBackToTheFirstWithAnError) {
  eng::LogCapture log;
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  run.Frames(5);
  // Skin 40 has no character template, so character 0 stands in and the stored number appears in
  // the error.
  GameGlobal::Instance().gameProgress->myProgress.currentSkin = 40;
  EventManager::instance().InvokeEvent("ChangePlayer");
  run.Frames(3);
  ASSERT_TRUE(GameManager::instance->player);
  EXPECT_EQ(GameManager::instance->player->entity().name(), "Character0(Clone)");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "currentSkin 40"));
}

TEST(GameManagerFlow, AMissingMapIsReportedAndNothingIsBuilt) {
  eng::LogCapture log;
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  GameManager* gm = GameManager::instance;
  // Level 1000 is past the fixed maps; with the pools emptied no map can be
  // found for it.
  auto& bus = EventManager::instance();
  GameGlobal::Instance().gameProgress->myProgress.currentLevel = 1000;
  auto& catalogue = *game::Loader::instance->prefabLoader;
  catalogue.randomMaps.clear();
  catalogue.BossMaps.clear();
  bus.InvokeEvent("ReloadStage");
  run.Frames(3);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No se ha encontrado el nivel: Map1000"));
  // The old map is gone too: a failed lookup leaves lastLevel empty instead of keeping the
  // previous level on screen.
  EXPECT_FALSE(gm->lastLevel);
}

// The ending decides whether anything is removed, but then every "(Clone)" in the name goes:
// "A(Clone)B(Clone)" gives "AB", while "A(Clone)B" stays whole.
TEST(GameManagerFlow, TemplateNameDropsCloneOnlyAtTheEnd) {
  EXPECT_EQ(TemplateNameOf("Map1(Clone)"), "Map1");
  EXPECT_EQ(TemplateNameOf("A(Clone)B(Clone)"), "AB");
  EXPECT_EQ(TemplateNameOf("A(Clone)B"), "A(Clone)B");
  EXPECT_EQ(TemplateNameOf("Map1"), "Map1");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Counts characters in the world itself, since GameManager::player would show only one even if a
// second had been left behind. Those already marked for destruction are skipped, as they stay
// listed until they are removed.
int PlayersAlive(eng::World& world) {
  int n = 0;
  world.ForEachEntity([&](eng::Entity& e) {
    if (!e.destroyRequested() && e.GetComponent<Player>()) ++n;
  });
  return n;
}

TEST(GameManagerFlow, RetriesInQuickSuccessionLeaveOneCharacterAndNoWaitingChange) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  run.Frames(5);
  // Taken after the lobby has settled, as the baseline for the coroutines that normally run.
  const size_t running = run.world().scheduler().runningCount();
  for (int i = 0; i < 3; ++i) {
    EventManager::instance().InvokeEvent("ReloadStage");
    // One frame is less than a replacement takes, so the next retry arrives while the last is
    // still under way.
    run.Frames(1);
  }
  EventManager::instance().InvokeEvent("ChangePlayer");
  // Ten frames leave time for the overlapping changes to finish before the count.
  run.Frames(10);
  EXPECT_EQ(PlayersAlive(run.world()), 1);
  ASSERT_TRUE(GameManager::instance->player);
  // No change is left waiting to make a character at the next replacement.
  EXPECT_EQ(run.world().scheduler().runningCount(), running);
}

}  // namespace
}  // namespace game
