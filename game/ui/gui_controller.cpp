/*
 * Translates bus events into calls on the stage screen and swaps the lobby with the in-stage
 * entity. Awake registers the handlers and puts the screen in its lobby state; from then on events
 * drive everything except the coin counter, which Update polls from the progress record. A stage
 * runs from InitStage, through coins and bar updates, to one of the two summaries, and EndStage
 * brings the lobby back.
 */
#include "game/ui/gui_controller.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/math/number_format.h"
#include "engine/ui/label.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "game/ui/ui_stage.h"

namespace game {

void GUIController::Awake() {
  GameGlobal::Instance();
  EventManager& bus = EventManager::instance();
  bus.Register<&GUIController::InitStage>(ev::kInitStage, this);
  bus.Register<&GUIController::EndStage>(ev::kEndStage, this);
  bus.Register<&GUIController::AddProp>(ev::kAddProp, this);
  bus.Register<&GUIController::UpdateBar>(ev::kUpdateBar, this);
  bus.Register<&GUIController::ToSumary>(ev::kPlayerOnGoalEnd, this);
  bus.Register<&GUIController::DisableMove>(ev::kPlayerOnGoal, this);
  bus.Register<&GUIController::ToSumaryDead>(ev::kPlayerDead, this);
  // Called directly, so the screen starts in the lobby without waiting for an event.
  EndStage();
  // This call also adds one to the stage's `enemies`, which UIStage::Init sets back to 0 when a
  // stage starts.
  if (UIStage* s = stage.get()) s->UpdateBarInternal(0);
}

void GUIController::OnDestroy() {
  // The screen lives as long as the game's scene; a test World that ends
  // still must not leave handlers behind.
  EventManager& bus = EventManager::instance();
  // The same seven pairs of event and method as in Awake; a handler added there needs its line
  // here.
  bus.Remove<&GUIController::InitStage>(ev::kInitStage, this);
  bus.Remove<&GUIController::EndStage>(ev::kEndStage, this);
  bus.Remove<&GUIController::AddProp>(ev::kAddProp, this);
  bus.Remove<&GUIController::UpdateBar>(ev::kUpdateBar, this);
  bus.Remove<&GUIController::ToSumary>(ev::kPlayerOnGoalEnd, this);
  bus.Remove<&GUIController::DisableMove>(ev::kPlayerOnGoal, this);
  bus.Remove<&GUIController::ToSumaryDead>(ev::kPlayerDead, this);
}

void GUIController::InitStage() {
  if (eng::Entity* e = lobby.get()) e->SetActive(false);
  if (eng::Entity* e = onStage.get()) e->SetActive(true);
  if (UIStage* s = stage.get()) s->Init();
}

void GUIController::EndStage() {
  if (eng::Entity* e = lobby.get()) e->SetActive(true);
  if (eng::Entity* e = onStage.get()) e->SetActive(false);
}

void GUIController::AddProp() {
  // The coin is credited even without a stage screen, which only counts it for the summary. The
  // last bonus coin of UIStage::EndCoinWait arrives here too.
  AddCoins(1);
  if (UIStage* s = stage.get()) s->AddProp();
}

void GUIController::UpdateBar(const std::string& v) {
  const std::optional<float> value = eng::ParseFloat(v);
  // The payload is a fraction as text: "0.5" fills half the bar. An infinity or NaN is refused
  // like text that is no number, and since nothing is forwarded then, no kill is counted either.
  if (!value || !std::isfinite(*value)) {
    eng::Log::Error("GUIController: \"UpdateBar\" payload \"" + v + "\" is not a number; bar left as it was");
    return;
  }
  if (UIStage* s = stage.get()) s->UpdateBarInternal(*value);
}

void GUIController::ToSumary() {
  if (UIStage* s = stage.get()) s->LoadSumary();
}

// Hides the joystick once the goal is reached, before the summary arrives with its own event.
// UIStage::Init shows it again.
void GUIController::DisableMove() {
  if (UIStage* s = stage.get()) s->DisableJoystick();
}

void GUIController::ToSumaryDead() {
  if (UIStage* s = stage.get()) s->LoadSumaryDead();
}

void GUIController::Hack() {
  GameProgress& progress = *GameGlobal::Instance().gameProgress;
  progress.bullets = 250;
  progress.secondWeapon = 4;
}

void GUIController::Update() {
  const int32_t coins = GameGlobal::Instance().gameProgress->myProgress.currency1;
  eng::Label* label = currency1.get();
  // shown_ starts at -1, which no count from AddCoins can equal, so even 0 coins are written the
  // first time. Without a label shown_ stays as it is, and the count is written once there is one.
  if (!label || coins == shown_) return;
  shown_ = coins;
  // Room enough for an int32_t: the longest, "-2147483648", takes 12 characters with its
  // terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(coins));
  label->text.assign(text);
}

void GUIController::Reflect(eng::Fields<GUIController>& f) {
  f.Field("lobby", &GUIController::lobby)
      .Field("onStage", &GUIController::onStage)
      .Field("currency1", &GUIController::currency1)
      .Field("stage", &GUIController::stage);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::GUIController)
ENG_REGISTER_METHOD(game::GUIController, LoadHeader)
ENG_REGISTER_METHOD(game::GUIController, Hack)
