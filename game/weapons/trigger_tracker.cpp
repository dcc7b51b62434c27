/*
 * Filters trigger contacts by tag and reports each to two listeners, in mirrored order: the
 * tracker's own event comes first on entry and last on exit.
 */
#include "game/weapons/trigger_tracker.h"

#include "engine/physics/collider.h"
#include "game/weapons/trigger_target.h"

namespace game {

void TriggerTracker::OnTriggerEnter(eng::Collider& other) {
  TriggerTarget* t = TriggerTarget::FirstTagged(other.entity(), target);
  if (!t) return;
  onTriggerEnter.Invoke(&other);
  t->DoAtionEnter(this);
}

void TriggerTracker::OnTriggerExit(eng::Collider& other) {
  // Looked up again, not remembered from entry, so the tags held at this moment decide who hears
  // of the exit.
  TriggerTarget* t = TriggerTarget::FirstTagged(other.entity(), target);
  if (!t) return;
  t->DoAtionExit(this);
  onTriggerExit.Invoke(&other);
}

void TriggerTracker::Reflect(eng::Fields<TriggerTracker>& f) {
  f.Field("target", &TriggerTracker::target)
      .Field("onTriggerEnter", &TriggerTracker::onTriggerEnter)
      .Field("onTriggerExit", &TriggerTracker::onTriggerExit);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::TriggerTracker)
