/*
 * Runs the in-stage screen: it switches between the stage panel and the two summaries, counts
 * kills and coins, and turns button presses into bus events, analytics and coin or level changes.
 * Accepts gates the button actions, and the ways out of a stage meet in LeaveStage, which saves
 * the progress and raises the end and reload events. Rewarded videos run in two halves: the
 * callbacks only set flags, and Update later sees waitingVideo cleared and finishes the action
 * named by wait_. Reports must go out before the level number moves, and coins must be credited
 * before LeaveStage saves.
 */
#include "game/ui/ui_stage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/services/analytics_client.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/localisation/translate.h"
#include "game/progress/game_progress.h"
#include "game/sound/sound_controller.h"
#include "game/ui/video_ads.h"
#include "game/weapons/weapon_manager.h"
#include "game/weapons/weapon_ui_controller.h"

namespace game {
namespace {

// The pointer is dereferenced unchecked, so gameProgress must be set before this screen is used.
GameProgress& Progress() { return *GameGlobal::Instance().gameProgress; }

// A reference that resolves to nothing is skipped, so a panel can be left unassigned.
void SetActive(const eng::Ref<eng::Entity>& e, bool active) {
  if (eng::Entity* entity = e.get()) entity->SetActive(active);
}

void SetText(const eng::Ref<eng::Label>& label, const char* text) {
  // assign() keeps the string's buffer, so a label rewritten every frame
  // allocates only the first time.
  if (eng::Label* l = label.get()) l->text.assign(text);
}

void Raise(const char* name) { EventManager::instance().InvokeEvent(name); }

// Call this after SendLevelFinish, which reads currentLevel at the moment it is called; the other
// order would report the next level as the one finished.
void AdvanceLevel() {
  int32_t& level = Progress().myProgress.currentLevel;
  level = GameProgress::NextLevel(level);
}

}  // namespace

// The sum is made in 64 bits and clamped before it is narrowed, so it cannot wrap: 2147483640
// coins plus 20 gives 2147483647, and a negative amount stops at 0.
void AddCoins(int64_t amount) {
  int32_t& coins = Progress().myProgress.currency1;
  const int64_t sum = std::clamp<int64_t>(int64_t{coins} + amount, 0, INT32_MAX);
  coins = static_cast<int32_t>(sum);
}

void UIStage::Init() {
  pause = false;
  rewarded = false;
  left_ = false;
  SetActive(pausePanel, false);
  SetActive(noVideo, false);
  SetActive(joystick, true);
  // This call also counts a kill, so enemies has to be zeroed after it, not before; otherwise each
  // stage would start with one kill.
  UpdateBarInternal(0);
  props = 0;
  enemies = 0;
  for (const eng::Ref<eng::Image>& star : stars)
    if (eng::Image* s = star.get()) s->entity().SetActive(false);
  StopTimers();
  ToStage();
}

// Each call counts as one kill besides setting the bar. LoadSumary divides enemies by percentValue
// to recover the stage's total, so an extra call made just to redraw the bar would falsify the
// summary.
void UIStage::UpdateBarInternal(float f) {
  enemies += 1;
  if (eng::Image* b = bar.get()) b->SetFillAmount(f);
  percentValue = f;
  // Rounded down, so 0.999 reads 99% and 100% appears only when the bar is full.
  const float shown = std::floor(f * 100.0f);
  char text[24];
  // The registry sends 0..1; anything else still reads as a number.
  std::snprintf(text, sizeof text, "%d%%",
                std::isfinite(shown) ? static_cast<int>(std::clamp(shown, -1e6f, 1e6f)) : 0);
  SetText(percent, text);
}

void UIStage::AddProp() { props += 1; }

void UIStage::DisableJoystick() { SetActive(joystick, false); }

// Leaves the joystick alone: Init and EndContinueWait show it themselves.
void UIStage::ToStage() {
  SetActive(stage, true);
  SetActive(weaponButtons, true);
  SetActive(sumary, false);
  SetActive(sumaryDead, false);
}

// Fills the victory panel from what the stage has gathered so far. It runs before the level
// advances, so lvl shows the level just played.
void UIStage::LoadSumary() {
  SetActive(stage, false);
  SetActive(weaponButtons, false);
  SetActive(sumary, true);
  SetActive(sumaryDead, false);
  for (const eng::Ref<eng::Image>& star : stars)
    if (eng::Image* s = star.get()) s->entity().SetActive(false);
  // With no kill the ratio says nothing: the total is the stage's enemy count.
  int64_t total = 0;
  // Kills divided by the share they make up give the total: 6 kills at 0.5 mean 12 enemies. The
  // division is inexact in float, hence the rounding below, and the cap keeps the result within
  // what llround can return.
  const float ratio = percentValue > 0 ? static_cast<float>(enemies) / percentValue : 0.0f;
  if (ratio > 0 && std::isfinite(ratio)) {
    total = std::llround(std::min(ratio, static_cast<float>(INT32_MAX)));
  } else if (EnemyManager::instance) {
    total = static_cast<int64_t>(EnemyManager::instance->totalEnemies);
  }
  char text[48];
  std::snprintf(text, sizeof text, "%d / %lld", enemies, static_cast<long long>(total));
  SetText(kills, text);
  std::snprintf(text, sizeof text, "+%d", props);
  SetText(propsEarneds, text);
  std::snprintf(text, sizeof text, "%d", static_cast<int>(Progress().myProgress.currentLevel));
  SetText(lvl, text);
  for (const eng::Ref<eng::Entity>& e : step3) SetActive(e, false);
  // One star for each full third: 0.7 gives floor(2.1) = 2, and the third star needs the full 1.0.
  // The clamp to stars.size() keeps the loop in bounds when fewer images are assigned.
  const float n = percentValue > 0 ? std::floor(percentValue * 3.0f) : 0.0f;
  const size_t shown = static_cast<size_t>(std::clamp(n, 0.0f, static_cast<float>(stars.size())));
  for (size_t i = 0; i < shown; ++i)
    if (eng::Image* s = stars[i].get()) s->entity().SetActive(true);
  // The layout pass is put off by one frame's length; StopTimers cancels it if the stage is left
  // before then.
  Schedule(&UIStage::FixLayout, world().time().deltaTime);
}

// Both axes are measured before either is set, since the placing works from the measured sizes.
void UIStage::FixLayout() {
  eng::VerticalLayoutGroup* group = layout.get();
  if (!group) return;
  group->CalculateLayoutInputHorizontal();
  group->CalculateLayoutInputVertical();
  group->SetLayoutHorizontal();
  group->SetLayoutVertical();
}

// Opens the death panel and starts the continue countdown. The video continue is offered only
// while no rewarded video has been started in this stage; after one, NoContinueBTN is there from
// the start.
void UIStage::LoadSumaryDead() {
  SetActive(ContinueVideoBTN, !rewarded);
  SetActive(NoContinueBTN, rewarded);
  SetActive(ContinueBTN, false);
  if (eng::Image* f = fill.get()) f->SetFillAmount(1);
  SetActive(stage, false);
  SetActive(weaponButtons, false);
  SetActive(sumary, false);
  SetActive(sumaryDead, true);
  // A finger still down from the fatal drag must not leave the ring over
  // the summary; a continue shows the joystick again.
  SetActive(joystick, false);
  timer_ = fillTime;
  toBtn_ = toButton;
  countdown_ = true;
  countdownFrom_ = world().time().frameCount;
  // With a fillTime of zero or less the countdown is over before it starts, so the final buttons
  // are set here. This also means Update never divides by such a fillTime. The negated test
  // catches NaN too.
  if (!(timer_ > 0)) {
    countdown_ = false;
    SetActive(NoContinueBTN, false);
    SetActive(ContinueBTN, true);
    SetActive(ContinueVideoBTN, false);
  }
}

void UIStage::Update() {
  // The frame in which the summary opened is not counted, so its deltaTime does not shorten the
  // countdown.
  if (countdown_ && world().time().frameCount != countdownFrom_) {
    const float dt = world().time().deltaTime;
    const float before = std::ceil(timer_);
    timer_ -= dt;
    // A tick sounds when the rounded-up seconds change: from 7.01 to 6.99 the ceiling drops from 8
    // to 7. Reaching zero makes no tick.
    if (timer_ > 0 && std::ceil(timer_) != before) SoundController::Request(tickSound);
    if (eng::Image* f = fill.get()) f->SetFillAmount(std::clamp(timer_ / fillTime, 0.0f, 1.0f));
    // With the defaults, 3 seconds to the button and 8 in all, NoContinueBTN appears with about 5
    // seconds left and gives way to ContinueBTN at zero.
    if (toBtn_ > 0) {
      toBtn_ -= dt;
      if (toBtn_ <= 0) SetActive(NoContinueBTN, true);
    }
    if (!(timer_ > 0)) {
      countdown_ = false;
      SetActive(NoContinueBTN, false);
      SetActive(ContinueBTN, true);
      SetActive(ContinueVideoBTN, false);
    }
  }
  // The wait is cleared before its ending runs, so one video is finished once only.
  if (wait_ != Wait::None && !waitingVideo) {
    const Wait done = wait_;
    wait_ = Wait::None;
    if (done == Wait::Continue) {
      EndContinueWait();
    } else {
      EndCoinWait();
    }
  }
}

// Dropping wait_ means a video callback that arrives later finds no action to finish.
void UIStage::StopTimers() {
  countdown_ = false;
  wait_ = Wait::None;
  CancelScheduled();
}

// Asked before the interstitials of NextLevel, ReloadLevel and ToMain. The rewarded videos, which
// the player chooses, do not depend on it.
bool UIStage::Ads() const { return Progress().disableAdds == 0; }

// `end` is passed for failure as well as for closing, so a video that cannot be shown still
// releases the wait, with the reward flag left false.
void UIStage::ShowReward(void (UIStage::*reward)(), void (UIStage::*end)()) {
  rewarded = true;
  // The callbacks hold a handle: a video that ends after the screen is gone
  // finds nothing to call.
  eng::Ref<UIStage> self(this);
  auto call = [self](void (UIStage::*m)()) {
    return [self, m] {
      if (UIStage* s = self.get()) (s->*m)();
    };
  };
  VideoAdsOf(world()).ShowVideoReward(call(reward), call(end), call(end), RewardCaptionFor(reward));
}

eng::RewardCaption UIStage::RewardCaptionFor(void (UIStage::*reward)()) const {
  // The texts are the translation table's keys: English, and the table's
  // wording in the language in use.
  auto say = [](const std::string& key) -> std::string {
    if (key.empty() || !Translate::instance) return key;
    return Translate::instance->Localize(key).value_or(key);
  };
  eng::RewardCaption caption;
  caption.title = say(rewardTitle);
  // The reward callback itself tells which video this is: AliveReward is the continue, anything
  // else the coins.
  caption.gives = say(reward == &UIStage::AliveReward ? rewardContinue : rewardCoins);
  caption.when = say(rewardWhen);
  caption.note = say(rewardNote);
  return caption;
}

// Without a ready video only the noVideo notice appears and the countdown goes on. Otherwise the
// outcome is settled in EndContinueWait.
void UIStage::Continue() {
  if (!Accepts()) return;
  if (!VideoAdsOf(world()).IsVideoReward()) {
    SetActive(noVideo, true);
    return;
  }
  SendVideo("to_alive", true);
  // The flags are set before the request because a provider may answer within the call; set
  // afterwards, they would wipe out that answer and leave the wait pending for good.
  alive = false;
  waitingVideo = true;
  wait_ = Wait::Continue;
  ShowReward(&UIStage::AliveReward, &UIStage::ToContinue);
}

// A granted reward resumes the same stage; a video closed early or failed leaves it without moving
// the level on.
void UIStage::EndContinueWait() {
  if (alive) {
    Raise(ev::kAlive);
    SetActive(joystick, true);
    ToStage();
  } else {
    LeaveStage();
  }
  StopTimers();
}

void UIStage::CoinReward() {
  if (!Accepts()) return;
  if (!VideoAdsOf(world()).IsVideoReward()) {
    SetActive(noVideo, true);
    return;
  }
  SendVideo("coins_reward", true);
  waitingVideo = true;
  coins = false;
  wait_ = Wait::Coins;
  ShowReward(&UIStage::CoinsReward, &UIStage::ToContinue);
}

void UIStage::EndCoinWait() {
  // Reported first, while currentLevel and props still hold the values of the stage just played.
  SendLevelEnd(true);
  // All but one bonus coin here, the last through "AddProp", which credits
  // it. With no coin collected there is no bonus, and no coin is taken.
  if (coins && props > 0) {
    // With 5 coins collected, 9 are added here and 1 by the event: 10 on top of the 5 already
    // credited, three times the haul in all.
    AddCoins(2 * int64_t{props} - 1);
    Raise(ev::kAddProp);
  }
  AdvanceLevel();
  LeaveStage();
  StopTimers();
}

void UIStage::NextLevel() {
  if (!Accepts()) return;
  if (Ads()) {
    SendVideo("level_end", false);
    VideoAds& ads = VideoAdsOf(world());
    // The interstitial has no end action, so the stage is left straight away without waiting for
    // it.
    if (ads.IsVideo()) ads.ShowVideo();
  }
  NextLevelInternal();
}

// Checks Accepts again because it is also registered as an action of its own.
void UIStage::NextLevelInternal() {
  if (!Accepts()) return;
  SendLevelEnd(true);
  AdvanceLevel();
  LeaveStage();
  StopTimers();
}

void UIStage::ReloadLevel() {
  if (!Accepts()) return;
  if (Ads()) {
    SendVideo("play_again", false);
    VideoAds& ads = VideoAdsOf(world());
    if (ads.IsVideo()) ads.ShowVideo();
  }
  ReloadInternal();
}

// currentLevel is not advanced here, so the same level is played again.
void UIStage::ReloadInternal() {
  if (!Accepts()) return;
  // "EndStage" as well: without it the game manager would still count the
  // won stage as running and ignore the tap that starts the rebuilt one.
  LeaveStage();
  StopTimers();
}

void UIStage::ToMain() {
  if (!Accepts()) return;
  if (pause) {
    SendVideo("skip_level", true);
    SendLevelSkip();
  } else {
    SendVideo("to_main", false);
  }
  if (Ads()) {
    VideoAds& ads = VideoAdsOf(world());
    if (ads.IsVideo()) ads.ShowVideo();
  }
  ToMainInternal();
}

void UIStage::ToMainInternal() {
  if (!Accepts()) return;
  SendLevelEnd(false);
  // Pause raises this same event both to stop and to resume, so it is sent only while time stands
  // still; sent to a running game it would not mean resume.
  if (world().time().timeScale == 0) Raise(ev::kPause);
  SetActive(pausePanel, false);
  LeaveStage();
  StopTimers();
}

// left_ is set before the events go out, so if a listener runs Init during them, the fresh stage
// is not marked as left afterwards.
void UIStage::LeaveStage() {
  left_ = true;
  // The lobby has no joystick.
  SetActive(joystick, false);
  // Every way out of a stage comes here, with its coins credited and the
  // level moved on: saved now, a crash later in the run loses none of it.
  Progress().SetData();
  Raise(ev::kEndStage);
  Raise(ev::kReloadStage);
}

void UIStage::Pause() {
  // Two presses in one frame are one press, and a stage already left (or a
  // video pending) is not paused behind the player's back.
  const int frame = world().time().frameCount;
  if (!Accepts() || frame == pausedAt_) return;
  pausedAt_ = frame;
  pause = !pause;
  SetActive(pausePanel, pause);
  Raise(ev::kPause);
}

// `reward` only picks the event name; no video is started here.
void UIStage::SendVideo(const char* placement, bool reward) {
  eng::AnalyticsClient::Properties p;
  p.emplace_back("placement", std::string(placement));
  world().Service<eng::AnalyticsClient>().LogEvent(
      reward ? "rewarded_triggered" : "interstitial_triggered", p);
}

void UIStage::SendLevelEnd(bool success) { SendLevelFinish(success ? "success" : "fail"); }

void UIStage::SendLevelSkip() { SendLevelFinish("ToMain"); }

// Missing parts do not stop the report: without a weapon manager the weapon is 0, and without a
// loaded level the internal id is empty.
void UIStage::SendLevelFinish(const char* result) {
  const WeaponManager* weapons = PlayerWeapons();
  GameManager* gm = GameManager::instance;
  eng::Entity* level = gm ? gm->lastLevel.get() : nullptr;
  eng::AnalyticsClient::Properties p;
  p.emplace_back("level_id", int64_t{Progress().myProgress.currentLevel});
  p.emplace_back("result", std::string(result));
  p.emplace_back("weapon", int64_t{weapons ? weapons->current : 0});
  p.emplace_back("rewarded_triggered", std::string(rewarded ? "True" : "False"));
  p.emplace_back("currency_obtained", std::to_string(props));
  p.emplace_back("internal_level_id", level ? TemplateNameOf(level->name()) : std::string());
  world().Service<eng::AnalyticsClient>().LogEvent("level_finish", p);
}

// The strings are the names data uses for these fields, so they must stay as they are spelled. Run
// state such as props or left_ is not listed.
void UIStage::Reflect(eng::Fields<UIStage>& f) {
  f.Field("tickSound", &UIStage::tickSound)
      .Field("rewardTitle", &UIStage::rewardTitle)
      .Field("rewardContinue", &UIStage::rewardContinue)
      .Field("rewardCoins", &UIStage::rewardCoins)
      .Field("rewardWhen", &UIStage::rewardWhen)
      .Field("rewardNote", &UIStage::rewardNote)
      .Field("joystick", &UIStage::joystick)
      .Field("noVideo", &UIStage::noVideo)
      .Field("percent", &UIStage::percent)
      .Field("bar", &UIStage::bar)
      .Field("stage", &UIStage::stage)
      .Field("sumary", &UIStage::sumary)
      .Field("stars", &UIStage::stars)
      .Field("lvl", &UIStage::lvl)
      .Field("kills", &UIStage::kills)
      .Field("propsEarneds", &UIStage::propsEarneds)
      .Field("step3", &UIStage::step3)
      .Field("layout", &UIStage::layout)
      .Field("sumaryDead", &UIStage::sumaryDead)
      .Field("NoContinueBTN", &UIStage::NoContinueBTN)
      .Field("ContinueBTN", &UIStage::ContinueBTN)
      .Field("ContinueVideoBTN", &UIStage::ContinueVideoBTN)
      .Field("fill", &UIStage::fill)
      .Field("fillTime", &UIStage::fillTime)
      .Field("toButton", &UIStage::toButton)
      .Field("pausePanel", &UIStage::pausePanel)
      .Field("weaponButtons", &UIStage::weaponButtons);
}

}  // namespace game

// The button actions are registered by name; the reward and end callbacks are passed as member
// pointers and need no entry.
ENG_REGISTER_COMPONENT(game::UIStage)
ENG_REGISTER_METHOD(game::UIStage, Pause)
ENG_REGISTER_METHOD(game::UIStage, Continue)
ENG_REGISTER_METHOD(game::UIStage, CoinReward)
ENG_REGISTER_METHOD(game::UIStage, NextLevel)
ENG_REGISTER_METHOD(game::UIStage, ReloadLevel)
ENG_REGISTER_METHOD(game::UIStage, ToMain)
ENG_REGISTER_METHOD(game::UIStage, NextLevelInternal)
ENG_REGISTER_METHOD(game::UIStage, ReloadInternal)
ENG_REGISTER_METHOD(game::UIStage, ToMainInternal)
