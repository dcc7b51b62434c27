#include "game/enemies/horde_behaviour.h"

#include "engine/core/world_api.h"
#include "engine/physics/collider.h"
#include "engine/services/object_pool.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/enemy_movement.h"
#include "game/sound/sound_controller.h"

namespace game {

void HordeBehaviour::Awake() { EventManager::instance().Register<&HordeBehaviour::StageEnd>(ev::kEndStage, this); }

void HordeBehaviour::OnDestroy() { EventManager::instance().Remove<&HordeBehaviour::StageEnd>(ev::kEndStage, this); }

void HordeBehaviour::OnEnable() {
  if (eng::Entity* marker = Alert.get()) marker->SetActive(true);
  if (eng::Entity* body = mesh.get()) body->SetActive(false);
  if (eng::Collider* collider = c.get()) collider->SetEnabled(false);
  warning_ = true;
  // One sound for the whole horde: each member restarts the same effect.
  SoundController::Request(warningSound);
  Schedule(&HordeBehaviour::Show, timeToShow);
}

void HordeBehaviour::OnDisable() {
  // A pending appearance belongs to this trip out of the pool only.
  CancelScheduled();
  warning_ = false;
}

void HordeBehaviour::Show() {
  if (!entity().activeInHierarchy()) return;
  warning_ = false;
  if (eng::Entity* marker = Alert.get()) marker->SetActive(false);
  if (eng::Entity* body = mesh.get()) body->SetActive(true);
  EnemyData* data = GetComponent<EnemyData>();
  if (data)
    if (EnemyMovement* m = data->data.movement.get()) m->Init();
  if (EnemyManager::instance) EnemyManager::instance->AddEnemy(entity());
  if (eng::Collider* collider = c.get()) collider->SetEnabled(true);
}

void HordeBehaviour::StageEnd() {
  // Not registered yet, so the registry's return to the pool misses it; left
  // out it would appear in the next stage.
  if (warning_ && entity().activeInHierarchy()) world().Service<eng::ObjectPool>().Despawn(entity());
}

void HordeBehaviour::Reflect(eng::Fields<HordeBehaviour>& f) {
  f.Field("warningSound", &HordeBehaviour::warningSound)
      .Field("c", &HordeBehaviour::c)
      .Field("Alert", &HordeBehaviour::Alert)
      .Field("mesh", &HordeBehaviour::mesh)
      .Field("timeToShow", &HordeBehaviour::timeToShow)
      .Check(eng::NonNegative, "must be 0 or more");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::HordeBehaviour)
