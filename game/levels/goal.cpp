/*
 * Runs the goal through a repeating cycle: a relocation event moves and shuts it, then a
 * character's entry or an enemy's death opens it. Both ways end in Open, which starts the
 * celebration, raises the first event and schedules the second. `playerInside_` carries an entry
 * made while the goal is shut over to the deaths that follow, and `opened_` keeps those deaths
 * from opening it twice.
 */
#include "game/levels/goal.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/progress/game_progress.h"
#include "game/weapons/trigger_tracker.h"

namespace game {

void Goal::Awake() {
  EventManager& bus = EventManager::instance();
  bus.Register<&Goal::Relocate>(ev::kRelocateGoal, this);
  bus.Register<&Goal::EnemyDie>(ev::kEnemyDie, this);
}

// The bus was handed `this`, so every registration in Awake needs its match here; a new one
// belongs in both places.
void Goal::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&Goal::Relocate>(ev::kRelocateGoal, this);
  bus.Remove<&Goal::EnemyDie>(ev::kEnemyDie, this);
}

void Goal::SetGoalAnimation(bool on) {
  if (eng::Animator* a = anim.get()) a->SetBool(kGoalParameter, on);
}

void Goal::Relocate(const std::string& v) {
  if (auto* audio = GetComponent<eng::AudioSource>()) audio->Stop();
  if (eng::Entity* fx = fireworks.get()) fx->SetActive(false);
  SetGoalAnimation(false);
  opened_ = false;
  // The goal is shut by now, so a payload that cannot be read leaves it shut at its old position.
  if (auto p = eng::Vec3FromJson(v))
    transform().SetPosition(*p);
  else
    eng::Log::Error("RelocateGoal: payload is not a position: " + v);
}

void Goal::PlayerOnGoal() {
  // Set even when the goal is shut: EnemyDie ignores deaths while this is false.
  playerInside_ = true;
  if (GameGlobal::Instance().gameProgress->useSound == 1)
    if (auto* audio = GetComponent<eng::AudioSource>()) audio->Play();
  if (IsOpen()) Open();
}

void Goal::PlayerOffGoal() { playerInside_ = false; }

// A missing manager counts as no boss map or no living enemy, which opens the goal. A boss map
// with one enemy alive gives !true || !true, which is false.
bool Goal::IsOpen() const {
  const bool boss = GameManager::instance && GameManager::instance->IsBossStage();
  const bool enemiesAlive = EnemyManager::instance && EnemyManager::instance->AnyAlive();
  return !boss || !enemiesAlive;
}

void Goal::Open() {
  opened_ = true;
  SetGoalAnimation(true);
  if (eng::Entity* fx = fireworks.get()) fx->SetActive(true);
  EventManager::instance().InvokeEvent(ev::kPlayerOnGoal);
  Schedule(&Goal::ToNextStage, timeOfAnim);
}

void Goal::EnemyDie(const std::string&) {
  // The trigger speaks only on entry: a character that waits inside a boss
  // map's goal for the last zombie to fall would otherwise wait for ever.
  // The dying enemy's life is 0 already, so the count is right here.
  if (!playerInside_ || opened_ || !IsOpen()) return;
  if (GameGlobal::Instance().gameProgress->useSound == 1)
    if (auto* audio = GetComponent<eng::AudioSource>()) audio->Play();
  Open();
}

void Goal::ToNextStage() { EventManager::instance().InvokeEvent(ev::kPlayerOnGoalEnd); }

void Goal::ForDebug(TriggerTracker* tt) {
  if (tt) eng::Log::Error(tt->entity().name());
}

void Goal::Reflect(eng::Fields<Goal>& f) {
  f.Field("anim", &Goal::anim)
      .Field("fireworks", &Goal::fireworks)
      .Field("timeOfAnim", &Goal::timeOfAnim)
      .Check(eng::NonNegative, "must be 0 or more");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Goal)
ENG_REGISTER_METHOD(game::Goal, PlayerOnGoal)
ENG_REGISTER_METHOD(game::Goal, PlayerOffGoal)
ENG_REGISTER_METHOD(game::Goal, ForDebug)
