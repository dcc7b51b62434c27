#include "game/ui/ui_stage.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/input.h"
#include "engine/services/analytics_client.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/core/event_manager.h"
#include "game/core/game_global.h"
#include "game/enemies/enemy_manager.h"
#include "game/progress/game_progress.h"
#include "game/progress/progress_stream.h"
#include "game/ui/gui_controller.h"
#include "game/ui/video_ads.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

GameProgress& Progress() { return *GameGlobal::Instance().gameProgress; }

// The record in the run's prefs.json, if there is one.
std::optional<DTOGameProgress> Saved(const GameRun& run) {
  std::ifstream in(run.dataDir() / "prefs.json");
  const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
  if (!prefs.is_object() || !prefs.contains("progress") || !prefs["progress"].is_string()) return {};
  return DecodeProgress(prefs["progress"].get<std::string>()).progress;
}

// Ads that the test drives: what is ready, and when a rewarded video ends.
class FakeAds final : public VideoAds {
 public:
  bool rewardReady = true;
  bool interstitialReady = true;
  int rewardShows = 0;
  int interstitialShows = 0;
  eng::RewardCaption lastCaption;

  bool IsVideoReward() override { return rewardReady; }
  bool IsVideo() override { return interstitialReady; }
  void ShowVideo() override { ++interstitialShows; }
  void ShowVideoReward(std::function<void()> reward, std::function<void()> end,
                       std::function<void()>, eng::RewardCaption caption) override {
    ++rewardShows;
    lastCaption = std::move(caption);
    reward_ = std::move(reward);
    end_ = std::move(end);
  }
  // The pending video closes, watched to the end or not.
  void Finish(bool watched) {
    if (watched && reward_) reward_();
    if (end_) end_();
    reward_ = end_ = nullptr;
  }

 private:
  std::function<void()> reward_, end_;
};

// A stage of level 1 running on the real "Game" scene, with analytics captured.
struct Stage {
  GameRun run;
  FakeAds ads;
  UIStage* screen = nullptr;

  // `game` false: only the screen enters the stage, so no zombie ends it
  // while a test watches the clock.
  explicit Stage(bool withAds = true, bool game = true) {
    // A failed start leaves screen null, which the tests assert first.
    if (!run.UntilLobby()) return;
    // Without ads: nothing is ever ready, whatever the run's ad client has.
    ads.rewardReady = ads.interstitialReady = withAds;
    // Installed ahead of the stage's start, so the screen meets these ads from its first moment.
    run.world().Service<VideoAdsSlot>().ads = &ads;
    run.world().Service<eng::AnalyticsClient>().SetCapture(true);
    eng::Entity* canvas = run.world().Find("Canvas");
    if (game) {
      run.Tap(270, 480);
    } else {
      canvas->GetComponent<GUIController>()->InitStage();
    }
    screen = canvas->GetComponent<UIStage>();
  }
  // Members go in reverse order, so ads is destroyed before run. The slot is emptied first, or the
  // world would be torn down holding a pointer to a dead object.
  ~Stage() { run.world().Service<VideoAdsSlot>().ads = nullptr; }

  bool Shown(const char* path) {
    eng::Entity* e = run.world().Find(path);
    return e && e->activeInHierarchy();
  }
  std::string Text(const char* path) {
    eng::Entity* e = run.world().Find(path);
    eng::Label* l = e ? e->GetComponent<eng::Label>() : nullptr;
    return l ? l->text : "<no label at " + std::string(path) + ">";
  }
  void Raise(const char* name) { EventManager::instance().InvokeEvent(name); }
  // The analytics events sent since capture began, "name:placement-or-result".
  std::vector<std::string> Reports() {
    // Reduces each event to its name plus the value of "placement" or "result", such as
    // "level_finish:success", so that a whole sequence can be compared at once. An event with
    // neither property gives its bare name; "level_start" is left out because starting the stage
    // may send it before the test acts.
    std::vector<std::string> out;
    for (const auto& e : run.world().Service<eng::AnalyticsClient>().capturedEvents()) {
      if (e.name == "level_start") continue;
      std::string what = e.name;
      for (const auto& [key, value] : e.properties)
        if (key == "placement" || key == "result") what += ":" + std::get<std::string>(value);
      out.push_back(what);
    }
    return out;
  }
};

constexpr const char* kLobby = "Canvas/Lobby";
constexpr const char* kInStage = "Canvas/Stage/InStage";
constexpr const char* kVictory = "Canvas/Stage/Victory";
constexpr const char* kDeath = "Canvas/Stage/Death";
constexpr const char* kPercent = "Canvas/Stage/InStage/Progress/Percent";
constexpr const char* kVideoBtn = "Canvas/Stage/Death/Panel/ContinueVideo";
constexpr const char* kGiveUpBtn = "Canvas/Stage/Death/Panel/NoContinue";
constexpr const char* kContinueBtn = "Canvas/Stage/Death/Panel/Continue";
constexpr const char* kNoVideo = "Canvas/Stage/NoVideo";

TEST(GUIController, SwitchesLobbyAndStageAndForwardsTheStageEvents) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  auto shown = [&](const char* path) { return run.world().Find(path)->activeInHierarchy(); };
  EXPECT_TRUE(shown(kLobby));
  EXPECT_FALSE(shown("Canvas/Stage"));
  UIStage* screen = run.world().Find("Canvas")->GetComponent<UIStage>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->percent->text, "0%");

  const int coins = Progress().myProgress.currency1;
  run.Tap(270, 480);
  // The lobby's "LEVEL" and "HOLD TO PLAY" go with it; the coin counter stays.
  EXPECT_FALSE(shown(kLobby));
  EXPECT_TRUE(shown(kInStage));
  EXPECT_TRUE(shown("Canvas/Coins"));
  auto& bus = EventManager::instance();
  // The bus carries the bar fraction as text, and 0.5 shows as 50%.
  bus.InvokeEvent("UpdateBar", "0.5");
  EXPECT_EQ(screen->percent->text, "50%");
  {
    // Neither a word nor "nan", which a number parser may accept, is a usable fraction: both must
    // leave the 50% standing. The captured log is searched for the first one's error.
    eng::LogCapture log;
    bus.InvokeEvent("UpdateBar", "half");
    bus.InvokeEvent("UpdateBar", "nan");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"UpdateBar\" payload \"half\""));
    EXPECT_EQ(screen->percent->text, "50%");
  }
  // Each AddProp is worth one coin and goes into the record at once; the counter's label is read a
  // frame later. The same five coins return as "+5" in the summary below.
  for (int i = 0; i < 5; ++i) bus.InvokeEvent("AddProp");
  EXPECT_EQ(Progress().myProgress.currency1, coins + 5);
  run.Frames(1);
  EXPECT_EQ(run.world().Find("Canvas/Coins/Value")->GetComponent<eng::Label>()->text,
            std::to_string(coins + 5));
  // Reaching the goal takes the joystick away; the summary waits for PlayerOnGoalEnd.
  bus.InvokeEvent("PlayerOnGoal");
  EXPECT_FALSE(shown("Canvas/Joystick"));
  bus.InvokeEvent("PlayerOnGoalEnd");
  EXPECT_TRUE(shown(kVictory));
  EXPECT_EQ(screen->propsEarneds->text, "+5");
  bus.InvokeEvent("EndStage");
  EXPECT_TRUE(shown(kLobby));
  EXPECT_FALSE(shown("Canvas/Stage"));
}

TEST(UIStage, VictorySummaryCountsKillsAndStarsFromTheBarFraction) {
  struct Case {
    int killed, total;
    const char* percent;
    int stars;
    std::string kills;
  };
  Stage s;
  ASSERT_NE(s.screen, nullptr);
  // The screen can get no total from the bar before the first kill, so the row without kills
  // expects this count in place of its own 3.
  const int stageEnemies = static_cast<int>(EnemyManager::instance->totalEnemies);
  const Case cases[] = {
      {3, 3, "100%", 3, "3 / 3"},
      {2, 3, "66%", 1, "2 / 3"},  // 1 - 1/3 in float is just below 2/3
      {1, 3, "33%", 0, "1 / 3"},
      {7, 20, "35%", 1, "7 / 20"},
      // No kill: no ratio; the total is the stage's enemy count.
      {0, 3, "0%", 0, "0 / " + std::to_string(stageEnemies)},
  };
  for (const Case& c : cases) {
    // One stage serves all rows, so the kills of the row before must be wiped first.
    s.screen->Init();
    // Plays the bar as the kills would move it, one call a kill. The calls give the number killed,
    // but the total is never passed: for 7 of 20 the last fraction is 0.35, from which the summary
    // must get back to 20. The percentage is cut, not rounded: 2 of 3 shows 66%.
    for (int k = 1; k <= c.killed; ++k)
      s.screen->UpdateBarInternal(1.0f - static_cast<float>(c.total - k) / c.total);
    EXPECT_EQ(s.screen->percent->text, c.percent) << c.kills;
    s.screen->LoadSumary();
    EXPECT_EQ(s.screen->kills->text, c.kills);
    // A star counts if it is active in the hierarchy, so this works only with the victory panel
    // already opened by LoadSumary.
    int shown = 0;
    for (const auto& star : s.screen->stars) shown += star->entity().activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(shown, c.stars) << c.kills;
    EXPECT_EQ(s.screen->lvl->text, "1");
  }
  EXPECT_TRUE(s.Shown(kVictory));
  EXPECT_FALSE(s.Shown(kInStage));
  // A panel still open over the stage does not cover the summary that opens.
  for (const char* panel : {kNoVideo, "Canvas/Stage/PausePanel"}) {
    s.run.world().Find(panel)->SetActive(true);
    s.screen->LoadSumary();
    EXPECT_FALSE(s.Shown(panel)) << panel;
    EXPECT_TRUE(s.Shown(kVictory)) << panel;
  }
}

// The waits stop just short of each limit and then step over it: 2.9 s and 3.1 s for giving up,
// 7.9 s and 8.1 s for the end. Ads are off and no game runs, so nothing else can move the screen
// on meanwhile.
TEST(UIStage, DeathCountdownShowsGiveUpAfter3sAndContinueAfter8s) {
  Stage s(false, false);
  ASSERT_NE(s.screen, nullptr);
  s.Raise("PlayerDead");
  EXPECT_TRUE(s.Shown(kDeath));
  EXPECT_TRUE(s.Shown(kVideoBtn));
  EXPECT_FALSE(s.Shown(kGiveUpBtn));
  EXPECT_FALSE(s.Shown(kContinueBtn));
  // No video ready: the "no video" panel, and the countdown runs on.
  s.screen->Continue();
  EXPECT_TRUE(s.Shown(kNoVideo));
  EXPECT_TRUE(s.Reports().empty());
  s.run.Seconds(2.9f);
  EXPECT_FALSE(s.Shown(kGiveUpBtn));
  // Eight seconds drain the bar from 1 to 0, so after 2.9 s about 0.64 is left. This also shows
  // that the countdown kept running behind the "no video" panel.
  EXPECT_LT(s.screen->fill->fillAmount(), 0.66f);
  s.run.Seconds(0.2f);
  EXPECT_TRUE(s.Shown(kGiveUpBtn));
  EXPECT_TRUE(s.Shown(kVideoBtn));
  // Its close control hides the panel.
  s.run.world().Find("Canvas/Stage/NoVideo/Panel/Close")->GetComponent<eng::Button>()->Press();
  EXPECT_FALSE(s.Shown(kNoVideo));
  s.run.Seconds(4.8f);
  EXPECT_TRUE(s.screen->countingDown());
  s.run.Seconds(0.2f);
  EXPECT_FALSE(s.screen->countingDown());
  // With the time up, both earlier choices go and the plain continue button is the one left.
  EXPECT_EQ(s.screen->fill->fillAmount(), 0.0f);
  EXPECT_FALSE(s.Shown(kGiveUpBtn));
  EXPECT_FALSE(s.Shown(kVideoBtn));
  EXPECT_TRUE(s.Shown(kContinueBtn));
  // A paused game stops the countdown.
  s.Raise("PlayerDead");
  s.run.world().time().timeScale = 0;
  s.run.Seconds(9);
  EXPECT_TRUE(s.screen->countingDown());
  s.run.world().time().timeScale = 1;
}

// Follows three deaths: one revived by a watched video, one straight after it with the video
// already spent, and one in a new stage whose video is closed early.
TEST(UIStage, AGrantedContinueRevivesOnceAndTheNextDeathOffersNoVideo) {
  Stage s;
  ASSERT_NE(s.screen, nullptr);
  s.Raise("PlayerDead");
  s.screen->Continue();
  s.screen->Continue();  // pending: ignored
  EXPECT_EQ(s.ads.rewardShows, 1);
  s.run.Frames(2);
  EXPECT_EQ(s.run.events().Count("Alive"), 0) << "waits for the video";
  s.ads.Finish(true);
  // The result is looked for after a frame has run; the test does not rely on the revive happening
  // inside the ad callback.
  s.run.Frames(1);
  EXPECT_EQ(s.run.events().Count("Alive"), 1);
  EXPECT_TRUE(s.Shown(kInStage));
  EXPECT_FALSE(s.screen->countingDown());
  EXPECT_EQ(s.Reports(), std::vector<std::string>{"rewarded_triggered:to_alive"});

  // The one video of this stage is used up, so giving up is offered at once, without the 3 s wait.
  s.Raise("PlayerDead");
  EXPECT_FALSE(s.Shown(kVideoBtn));
  EXPECT_TRUE(s.Shown(kGiveUpBtn));
  // A continue closed early ends the stage without a report.
  s.Raise("InitStage");
  s.Raise("PlayerDead");
  s.screen->Continue();
  s.ads.Finish(false);
  s.run.Frames(1);
  EXPECT_EQ(s.run.events().Count("Alive"), 1);
  EXPECT_EQ(s.run.events().Count("EndStage"), 1);
  EXPECT_EQ(s.run.events().Count("ReloadStage"), 1);
  // Two video requests and no "level_finish", although the stage ended.
  EXPECT_EQ(s.Reports().size(), 2u);
}

TEST(UIStage, CoinVideoCreditsTwiceMoreAndNeverLeavesTheCoinRange) {
  struct Case {
    int before, props;
    bool watched;
    int after;
  };
  const Case cases[] = {
      {50, 10, true, 70},     // +20 over the summary
      {50, 10, false, 50},    // closed early: no bonus
      {0, 0, true, 0},        // nothing collected: nothing added, nothing taken
      {INT32_MAX - 5, 10, true, INT32_MAX},
  };
  for (const Case& c : cases) {
    Stage s;
    ASSERT_NE(s.screen, nullptr);
    Progress().myProgress.currency1 = c.before - c.props;
    for (int i = 0; i < c.props; ++i) s.Raise("AddProp");
    s.Raise("PlayerOnGoalEnd");
    ASSERT_EQ(Progress().myProgress.currency1, c.before);
    s.screen->CoinReward();
    s.screen->CoinReward();
    s.screen->NextLevel();  // pending: ignored
    s.ads.Finish(c.watched);
    s.run.Frames(1);
    EXPECT_EQ(Progress().myProgress.currency1, c.after) << c.before << " +" << c.props;
    EXPECT_EQ(Progress().myProgress.currentLevel, 2);
    EXPECT_EQ(Saved(s.run), Progress().myProgress) << "the bonus is saved with the stage";
    EXPECT_EQ(s.Reports(),
              (std::vector<std::string>{"rewarded_triggered:coins_reward", "level_finish:success"}));
    EXPECT_EQ(s.run.events().Count("ReloadStage"), 1);
  }
}

TEST(UIStage, ToMainWhilePausedReportsSkipThenFailAndResumesTime) {
  Stage s;
  ASSERT_NE(s.screen, nullptr);
  s.run.world().Find("Canvas/Stage/InStage/PauseButton")->GetComponent<eng::Button>()->Press();
  s.screen->Pause();  // the same frame: one press
  EXPECT_EQ(s.run.world().time().timeScale, 0.0f);
  EXPECT_TRUE(s.Shown("Canvas/Stage/PausePanel"));
  // Drops the event of the pausing itself, so the "Pause" expected below is the one ToMain raises
  // on its way out.
  s.run.events().Clear();
  s.screen->ToMain();
  s.screen->ToMain();
  EXPECT_EQ(s.Reports(), (std::vector<std::string>{"rewarded_triggered:skip_level",
                                                   "level_finish:ToMain", "level_finish:fail"}));
  // Then the rebuild's own events follow.
  std::vector<std::string> raised;
  for (const auto& e : s.run.events().events()) raised.push_back(e.name);
  // Cuts off what the rebuild raises. Had fewer than three events come, resize would pad with
  // empty names and the comparison would fail cleanly.
  raised.resize(3);
  EXPECT_EQ(raised, (std::vector<std::string>{"Pause", "EndStage", "ReloadStage"}));
  // The time scale belongs to the world, not the screen: left at 0 it would freeze the lobby and
  // the next stage as well.
  EXPECT_EQ(s.run.world().time().timeScale, 1.0f);
  EXPECT_EQ(s.ads.interstitialShows, 1);
  EXPECT_TRUE(s.Shown(kLobby));

  // The properties of "level_finish", in their order.
  const auto& last = s.run.world().Service<eng::AnalyticsClient>().capturedEvents().back();
  std::vector<std::string> keys;
  for (const auto& [key, value] : last.properties) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"level_id", "result", "weapon", "rewarded_triggered",
                                            "currency_obtained", "internal_level_id"}));
  EXPECT_EQ(std::get<int64_t>(last.properties[0].second), 1);
  // The flag and the coin amount are sent as text, "False" and "0", while the level id is an
  // integer; std::get would throw on a change of type.
  EXPECT_EQ(std::get<std::string>(last.properties[3].second), "False");
  EXPECT_EQ(std::get<std::string>(last.properties[4].second), "0");
  EXPECT_EQ(std::get<std::string>(last.properties[5].second).find("(Clone)"), std::string::npos);
}

TEST(UIStage, LeavingActionsReportPlacementsUnlessAdsAreOff) {
  struct Case {
    void (UIStage::*action)();
    int disableAdds;
    std::vector<std::string> reports;
    int interstitials, levelAfter;
  };
  const std::vector<Case> cases = {
      {&UIStage::NextLevel, 0, {"interstitial_triggered:level_end", "level_finish:success"}, 1, 2},
      {&UIStage::NextLevel, 1, {"level_finish:success"}, 0, 2},
      {&UIStage::ReloadLevel, 0, {"interstitial_triggered:play_again"}, 1, 1},
      {&UIStage::ReloadLevel, 1, {}, 0, 1},
      {&UIStage::ToMain, 1, {"interstitial_triggered:to_main", "level_finish:fail"}, 0, 1},
  };
  for (const Case& c : cases) {
    Stage s;
    ASSERT_NE(s.screen, nullptr);
    Progress().disableAdds = c.disableAdds;
    s.Raise("PlayerOnGoalEnd");
    (s.screen->*c.action)();
    (s.screen->*c.action)();  // twice in one frame: one press
    EXPECT_EQ(s.Reports(), c.reports) << c.reports.size();
    EXPECT_EQ(s.ads.interstitialShows, c.interstitials);
    EXPECT_EQ(Progress().myProgress.currentLevel, c.levelAfter);
    // Saved as the stage ends, won or given up: a crash after it loses nothing.
    EXPECT_EQ(Saved(s.run), Progress().myProgress);
    EXPECT_EQ(s.run.events().Count("EndStage"), 1);
    EXPECT_EQ(s.run.events().Count("ReloadStage"), 1);
    EXPECT_TRUE(s.Shown(kLobby));
  }
}

// Goes through the goal first because that hides the joystick and opens the summary: both must be
// undone when the replayed stage starts.
TEST(UIStage, PlayAgainLeavesAStageTheNextTapStarts) {
  Stage s;
  ASSERT_NE(s.screen, nullptr);
  s.Raise("PlayerOnGoal");
  s.Raise("PlayerOnGoalEnd");
  s.screen->ReloadLevel();
  s.run.Seconds(2);
  s.run.Tap(270, 480);
  // The first InitStage is from the tap in Stage's constructor, the second from the tap just made.
  EXPECT_EQ(s.run.events().Count("InitStage"), 2);
  EXPECT_TRUE(s.Shown(kInStage));
  EXPECT_FALSE(s.Shown(kVictory));
  EXPECT_TRUE(s.Shown("Canvas/Joystick"));
}

// The joystick's ring shows only under a drag of the stage it belongs to.
TEST(UIStage, TheJoystickRingShowsOnlyUnderTheCurrentDrag) {
  constexpr const char* kRing = "Canvas/Joystick/Ring";
  Stage s;
  ASSERT_NE(s.screen, nullptr);
  eng::Input& input = s.run.world().input();
  auto* knob = s.run.world().Find("Canvas/Joystick/Ring/Knob")->GetComponent<eng::RectTransform>();
  auto drag = [&](eng::Vec2 from, eng::Vec2 to) {
    for (int i = 0; i <= 10; ++i) {
      input.SetTouches({{0, from + (to - from) * (static_cast<float>(i) / 10)}});
      s.run.Frames(1);
    }
  };
  EXPECT_FALSE(s.Shown(kRing)) << "a stage started by a tap has no ring";
  drag({270, 300}, {330, 300});
  EXPECT_TRUE(s.Shown(kRing));
  EXPECT_GT(knob->localPosition().x, 0);
  // Killed while the finger is still down: the summary opens without the ring,
  // and lifting the finger there leaves nothing behind.
  s.Raise("PlayerDead");
  EXPECT_FALSE(s.Shown(kRing));
  input.SetTouches({});
  s.run.Frames(1);
  s.screen->ToMain();
  s.run.Frames(1);
  EXPECT_TRUE(s.Shown(kLobby));
  EXPECT_FALSE(s.Shown(kRing)) << "the ring stayed over the lobby";
  s.run.Seconds(2);
  s.run.Tap(270, 480);
  ASSERT_EQ(s.run.events().Count("InitStage"), 2);
  EXPECT_FALSE(s.Shown(kRing)) << "the next stage showed the old ring";
  // The next drag starts with the knob in the centre of a ring under the finger.
  input.SetTouches({{0, {100, 200}}});
  s.run.Frames(1);
  input.SetTouches({{0, {100, 201}}});
  s.run.Frames(1);
  ASSERT_TRUE(s.Shown(kRing));
  EXPECT_EQ(knob->localPosition(), (eng::Vec2{0, 0}));
  input.SetTouches({});
  s.run.Frames(1);
  // Switched off, the joystick shows neither at the start of a stage nor under a drag.
  Progress().useControll = 0;
  s.Raise("PlayerDead");
  s.screen->ToMain();
  s.run.Seconds(2);
  s.run.Tap(270, 480);
  ASSERT_EQ(s.run.events().Count("InitStage"), 3);
  EXPECT_FALSE(s.Shown(kRing));
  drag({270, 300}, {270, 400});
  EXPECT_FALSE(s.Shown(kRing));
  input.SetTouches({});
  s.run.Frames(1);
  Progress().useControll = 1;
}

// The summaries keep the screen to their own buttons, and the one button left
// when the continue countdown runs out says where it goes.
TEST(UIStage, SummariesHideTheWeaponButtonsAndTheLastButtonNamesTheLobby) {
  constexpr const char* kWeapons = "Canvas/WeaponUI";
  Stage s(false, false);
  ASSERT_NE(s.screen, nullptr);
  EXPECT_TRUE(s.Shown(kWeapons));
  s.Raise("PlayerDead");
  EXPECT_FALSE(s.Shown(kWeapons));
  s.run.Seconds(8.5f);
  ASSERT_TRUE(s.Shown(kContinueBtn));
  EXPECT_EQ(s.Text("Canvas/Stage/Death/Panel/Continue/Label"), "BACK TO LOBBY");
  s.Raise("InitStage");
  EXPECT_TRUE(s.Shown(kWeapons));
  s.Raise("PlayerOnGoal");
  s.Raise("PlayerOnGoalEnd");
  EXPECT_FALSE(s.Shown(kWeapons));
}

}  // namespace
}  // namespace game
