/*
 * Decides each frame which of two hints to show, from bus events and the stored hint flags.
 * InitStage opens the window in which Update works and StageStop closes it; InitSwipe and Explode
 * only set flags, and the next Update hides the hint. The drag lesson comes first: the blast hint
 * is not considered until the drag flag is 1.
 */
#include "game/ui/first_time_hints.h"

#include <cmath>

#include "engine/core/world_api.h"
#include "engine/ui/rect_transform.h"
#include "game/abilities/hability.h"
#include "game/abilities/hability_manager.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"

namespace game {
namespace {

GameProgress* Progress() { return GameGlobal::Instance().gameProgress.get(); }

}  // namespace

void FirstTimeHints::Awake() {
  EventManager& bus = EventManager::instance();
  bus.Register<&FirstTimeHints::InitStage>(ev::kInitStage, this);
  bus.Register<&FirstTimeHints::StageStop>(ev::kPlayerDead, this);
  bus.Register<&FirstTimeHints::StageStop>(ev::kPlayerOnGoal, this);
  bus.Register<&FirstTimeHints::StageStop>(ev::kEndStage, this);
  bus.Register<&FirstTimeHints::InitSwipe>(ev::kInitSwipe, this);
  bus.Register<&FirstTimeHints::Explode>(ev::kExplode, this);
}

void FirstTimeHints::Start() {
  // The resting place has to be read before Update first moves the hand, as every slide is
  // measured from it.
  if (eng::RectTransform* h = hand.get()) handHome_ = h->anchoredPosition;
  Show(dragHint, false);
  Show(blastHint, false);
}

// Each registration of Awake is undone with the same method and event, so the bus keeps no pointer
// to a destroyed component.
void FirstTimeHints::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&FirstTimeHints::InitStage>(ev::kInitStage, this);
  bus.Remove<&FirstTimeHints::StageStop>(ev::kPlayerDead, this);
  bus.Remove<&FirstTimeHints::StageStop>(ev::kPlayerOnGoal, this);
  bus.Remove<&FirstTimeHints::StageStop>(ev::kEndStage, this);
  bus.Remove<&FirstTimeHints::InitSwipe>(ev::kInitSwipe, this);
  bus.Remove<&FirstTimeHints::Explode>(ev::kExplode, this);
}

void FirstTimeHints::InitStage() {
  running_ = true;
  blastShown_ = false;
  // Starts the hand's slide from its resting place in every stage.
  clock_ = 0;
}

void FirstTimeHints::StageStop() {
  running_ = false;
  blastShown_ = false;
  Show(dragHint, false);
  Show(blastHint, false);
}

void FirstTimeHints::InitSwipe(const std::string& /*v*/) {
  GameProgress* p = Progress();
  // A swipe outside a running stage does not count as the lesson.
  if (running_ && p) p->hintDragDone = 1;
}

void FirstTimeHints::Explode() {
  GameProgress* p = Progress();
  // Only a lift after the hint asked for it is the lesson learnt; a blast set
  // off by chance before the ring was full teaches nothing.
  if (blastShown_ && p) p->hintBlastDone = 1;
  blastShown_ = false;
}

Hability* FirstTimeHints::CurrentHability() {
  GameManager* gm = GameManager::instance;
  Player* player = gm ? gm->player.get() : nullptr;
  if (!player) return nullptr;
  HabilityManager* manager = manager_.get();
  // Searches again when the player has been replaced or the manager is gone. A search that finds
  // nothing is not remembered, so it is repeated on the next call.
  if (!manager || managerOf_.get() != player) {
    manager = player->entity().GetComponentInChildren<HabilityManager>(true);
    manager_ = eng::Ref<HabilityManager>(manager);
    managerOf_ = eng::Ref<Player>(player);
  }
  return manager ? manager->Current() : nullptr;
}

void FirstTimeHints::Update() {
  GameProgress* p = Progress();
  if (!running_ || !p) return;
  const bool drag = p->hintDragDone != 1;
  Show(dragHint, drag);
  if (drag) {
    clock_ += world().time().unscaledDeltaTime;
    if (eng::RectTransform* h = hand.get()) {
      // Slide up with an ease-out over the first 70% of the period, then rest
      // at the start again, as a finger that drags, lifts and drags again.
      const float period = handPeriod > 0 ? handPeriod : 1.0f;
      // With a period of 1.4 s the slide takes 0.98 s. At 0.49 s u is 0.5 and eased 0.75, so a
      // travel of 180 puts the hand 135 units up; from 0.98 s u stays at 1 and the hand holds at
      // the top until the period ends, then jumps back to the start.
      const float u = std::fmin(std::fmod(clock_, period) / (0.7f * period), 1.0f);
      const float eased = 1 - (1 - u) * (1 - u);
      h->anchoredPosition = handHome_ + eng::Vec2{0, handTravel * eased};
    }
  }
  // Once set, `blastShown_` holds even if the ring shrinks again; a blast, the end of the stage or
  // a new stage clears it.
  if (!drag && !blastShown_ && p->hintBlastDone != 1) {
    // The small tolerance lets a ring that stops a rounding error short of its full size count as
    // charged.
    if (Hability* h = CurrentHability(); h && h->currentScale >= chargedShare * h->MaxSize - 1e-4f)
      blastShown_ = true;
  }
  Show(blastHint, blastShown_ && p->hintBlastDone != 1);
}

// Calls SetActive only on a change, so Update can ask every frame; an unset hint is skipped.
void FirstTimeHints::Show(eng::Ref<eng::Entity>& hint, bool on) {
  if (eng::Entity* e = hint.get(); e && e->activeSelf() != on) e->SetActive(on);
}

void FirstTimeHints::Reflect(eng::Fields<FirstTimeHints>& f) {
  f.Field("dragHint", &FirstTimeHints::dragHint)
      .Field("hand", &FirstTimeHints::hand)
      .Field("handTravel", &FirstTimeHints::handTravel)
      .Field("handPeriod", &FirstTimeHints::handPeriod)
      .Check(eng::Positive, "must be above 0")
      .Field("blastHint", &FirstTimeHints::blastHint)
      .Field("chargedShare", &FirstTimeHints::chargedShare)
      .Check(eng::NonNegative, "must be 0 or above");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::FirstTimeHints)
