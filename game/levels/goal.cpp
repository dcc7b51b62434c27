#include "game/levels/goal.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/progress/game_progress.h"

namespace game {

void Goal::Awake() { EventManager::instance().Register<&Goal::Relocate>(ev::kRelocateGoal, this); }

void Goal::SetGoalAnimation(bool on) { celebrating = on; }

void Goal::Relocate(const std::string& v) {
  if (auto* audio = GetComponent<eng::AudioSource>()) audio->Stop();
  if (eng::Entity* fx = fireworks.get()) fx->SetActive(false);
  SetGoalAnimation(false);
  if (auto p = eng::Vec3FromJson(v))
    transform().SetPosition(*p);
  else
    eng::Log::Error("RelocateGoal: payload is not a position: " + v);
}

void Goal::PlayerOnGoal() {
  if (GameGlobal::Instance().gameProgress->useSound == 1)
    if (auto* audio = GetComponent<eng::AudioSource>()) audio->Play();
  const bool boss = GameManager::instance && GameManager::instance->IsBossStage();
  // The enemy registry comes with the enemies; until then none is alive.
  const bool enemiesAlive = false;
  if (!boss || !enemiesAlive) {
    SetGoalAnimation(true);
    if (eng::Entity* fx = fireworks.get()) fx->SetActive(true);
    EventManager::instance().InvokeEvent(ev::kPlayerOnGoal);
    Schedule(&Goal::ToNextStage, timeOfAnim);
  }
}

void Goal::ToNextStage() { EventManager::instance().InvokeEvent(ev::kPlayerOnGoalEnd); }

void Goal::ForDebug(eng::Entity& tt) { eng::Log::Error(tt.name()); }

void Goal::Reflect(eng::Fields<Goal>& f) {
  f.Field("fireworks", &Goal::fireworks).Field("timeOfAnim", &Goal::timeOfAnim);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Goal)
ENG_REGISTER_METHOD(game::Goal, PlayerOnGoal)
