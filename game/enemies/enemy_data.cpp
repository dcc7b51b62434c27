/*
 * Keeps one enemy's freeze, stun and paralysis flags, timers and markers together, and tells the
 * registry when a marker is shown. Enabling ends all three states, so an enemy reused from the
 * pool starts without old ones. A slot number of 0 or more means the registry holds this record.
 */
#include "game/enemies/enemy_data.h"

#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/enemy_movement.h"
#include "game/levels/enemies_generation.h"

namespace game {

namespace {

void Show(const eng::Ref<eng::Entity>& marker, bool v) {
  if (eng::Entity* m = marker.get()) m->SetActive(v);
}

}  // namespace

void EnemyData::Data::Clear() {
  if (EnemyMovement* m = movement.get()) m->Stop();
  move = freeze = stun = paralyzed = false;
  freezeTime = stunTime = paralyzedTime = 0;
}

void EnemyData::Data::Reflect(eng::Fields<Data>& f) {
  f.Field("movement", &Data::movement)
      .Field("ToMoveDistance", &Data::ToMoveDistance)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("freezePart", &Data::freezePart)
      .Field("stunPart", &Data::stunPart)
      .Field("paralyzedPart", &Data::paralyzedPart);
}

void EnemyData::OnEnable() { ClearStates(); }

// EnemyController's OnDestroy makes the same call; whichever runs second finds the slot already at
// -1 and does nothing.
void EnemyData::OnDestroy() {
  if (registered() && EnemyManager::instance) EnemyManager::instance->Forget(*this);
}

void EnemyData::ClearStates() {
  data.freeze = data.stun = data.paralyzed = false;
  data.freezeTime = data.stunTime = data.paralyzedTime = 0;
  // Hiding does not reach the registry, as NoteState acts only on true. The registry drops its own
  // mark when its next pass over the living enemy finds all three flags down.
  ShowFreeze(false);
  ShowStun(false);
  ShowParalyzed(false);
}

void EnemyData::NoteState(bool shown) {
  // Showing a marker is how a state is put on an enemy; the registry counts
  // states only for enemies it was told of.
  if (shown && registered() && EnemyManager::instance) EnemyManager::instance->NoteState(*this);
}

void EnemyData::ShowFreeze(bool v) {
  Show(data.freezePart, v);
  NoteState(v);
}
void EnemyData::ShowStun(bool v) {
  Show(data.stunPart, v);
  NoteState(v);
}
void EnemyData::ShowParalyzed(bool v) {
  Show(data.paralyzedPart, v);
  NoteState(v);
}

// Looked up on first use and kept; while none is found, each call searches again.
EnemyController* EnemyData::controller() {
  if (!controller_) controller_ = GetComponent<EnemyController>();
  return controller_.get();
}

void EnemyData::Reflect(eng::Fields<EnemyData>& f) { f.Field("data", &EnemyData::data); }

}  // namespace game

ENG_REGISTER_COMPONENT(game::EnemyData)
