/*
 * Passes game events on to the one ability that the progress record selects, and uses `process` to
 * decide whether that ability is updated and whether it may fire. Start ties the handlers to the
 * event bus, and OnDestroy unties the same pairs. The selection is looked up again through Current
 * on each call, so a changed `currentHability` takes effect at the next event, while
 * UpdateHability does the unloading and loading that make the change visible. A blast runs from
 * Explode, which clears `process`, to ExpolodeEnd, which sets it again and reloads the ability.
 */
#include "game/abilities/hability_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "game/abilities/hability.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace game {

Hability* HabilityManager::Current() const {
  const int index = GameGlobal::Instance().gameProgress->myProgress.currentHability;
  // The sign is tested before the cast, because -1 as a size_t would become a huge index. With
  // three abilities, 0 to 2 are accepted and 3 gives null.
  if (index < 0 || index >= static_cast<int>(Habilities.size())) return nullptr;
  return Habilities[static_cast<size_t>(index)].get();
}

void HabilityManager::Start() {
  if (!source) source = GetComponent<eng::AudioSource>();
  EventManager& bus = EventManager::instance();
  bus.Register<&HabilityManager::StageInit>(ev::kInitStage, this);
  bus.Register<&HabilityManager::PlayerDead>(ev::kPlayerDead, this);
  bus.Register<&HabilityManager::StageEnd>(ev::kEndStage, this);
  bus.Register<&HabilityManager::OnGoal>(ev::kPlayerOnGoal, this);
  bus.Register<&HabilityManager::EnemyDie>(ev::kEnemyDie, this);
  bus.Register<&HabilityManager::StartHability>(ev::kStartHability, this);
  bus.Register<&HabilityManager::Explode>(ev::kExplode, this);
  bus.Register<&HabilityManager::ExpolodeEnd>(ev::kExplodeEnd, this);
  bus.Register<&HabilityManager::Alive>(ev::kAlive, this);
  bus.Register<&HabilityManager::ExpolodeAlive>(ev::kExplodeAlive, this);
  bus.Register<&HabilityManager::UpdateHability>(ev::kUpdateHability, this);
  subscribed_ = true;
}

void HabilityManager::OnDestroy() {
  // A component destroyed before its Start ran has nothing registered, so there is nothing to
  // remove.
  if (!subscribed_) return;
  EventManager& bus = EventManager::instance();
  bus.Remove<&HabilityManager::StageInit>(ev::kInitStage, this);
  bus.Remove<&HabilityManager::PlayerDead>(ev::kPlayerDead, this);
  bus.Remove<&HabilityManager::StageEnd>(ev::kEndStage, this);
  bus.Remove<&HabilityManager::OnGoal>(ev::kPlayerOnGoal, this);
  bus.Remove<&HabilityManager::EnemyDie>(ev::kEnemyDie, this);
  bus.Remove<&HabilityManager::StartHability>(ev::kStartHability, this);
  bus.Remove<&HabilityManager::Explode>(ev::kExplode, this);
  bus.Remove<&HabilityManager::ExpolodeEnd>(ev::kExplodeEnd, this);
  bus.Remove<&HabilityManager::Alive>(ev::kAlive, this);
  bus.Remove<&HabilityManager::ExpolodeAlive>(ev::kExplodeAlive, this);
  bus.Remove<&HabilityManager::UpdateHability>(ev::kUpdateHability, this);
  subscribed_ = false;
}

void HabilityManager::OnEnable() {
  UpdateHability();
  StartHability();
}

void HabilityManager::Update() {
  if (!process) return;
  if (Hability* h = Current()) h->DoUpdate();
}

void HabilityManager::StageEnd() {
  process = false;
  if (Hability* h = Current()) h->Stop();
}

void HabilityManager::OnGoal() {
  process = false;
  if (Hability* h = Current()) h->Stop();
}

// Not gated by `process`, so a kill reaches the ability even during a blast or after the stage has
// ended.
void HabilityManager::EnemyDie(const std::string& /*id*/) {
  if (Hability* h = Current()) h->EnemyDie();
}

void HabilityManager::StartHability() {
  if (Hability* h = Current()) h->RescaleMin();
}

void HabilityManager::Explode() {
  // A second kExplode before `process` is set again is ignored, so one charge gives one blast and
  // one sound.
  if (!process) return;
  process = false;
  if (eng::AudioSource* s = source.get(); s && GameGlobal::Instance().gameProgress->useSound == 1) {
    s->Stop();
    s->Play();
  }
  if (Hability* h = Current()) h->Explode();
}

void HabilityManager::ExpolodeEnd() {
  process = true;
  StartHability();
  if (Hability* h = Current()) h->Load();
}

void HabilityManager::Alive() {
  if (Hability* h = Current()) h->RescaleMax();
  process = true;
}

// Alive must come first, because it sets `process` and Explode returns without it. The blast
// follows one fixed time step later, and it is dropped if a death or stage end clears `process` in
// between.
void HabilityManager::ExpolodeAlive() {
  Alive();
  Schedule(&HabilityManager::Explode, world().time().fixedDeltaTime);
}

void HabilityManager::UpdateHability() {
  // Unloading covers the whole list and comes before the selection is checked, so an ability shown
  // earlier disappears even when the new index is out of range.
  for (const eng::Ref<Hability>& ref : Habilities)
    if (Hability* h = ref.get()) h->Unload();
  const int index = GameGlobal::Instance().gameProgress->myProgress.currentHability;
  Hability* current = Current();
  if (!current) {
    eng::Log::Error("the saved currentHability " + std::to_string(index) + " names no ability (" +
                    std::to_string(Habilities.size()) + " on this character); none is shown");
    return;
  }
  current->Load();
  current->RescaleMin();
}

void HabilityManager::Relocate() {
  if (Hability* h = Current()) h->Relocate();
}

void HabilityManager::Reflect(eng::Fields<HabilityManager>& f) {
  f.Field("Habilities", &HabilityManager::Habilities)
      .Field("source", &HabilityManager::source)
      .Field("process", &HabilityManager::process);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::HabilityManager)
