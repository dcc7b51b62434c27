/*
 * Enabling a drop starts a timer and subscribes it to the player's death. Timer, trigger and death
 * event all end in ShowParticle, which announces the position and destroys the entity. The inside
 * flag stops only the timer's path.
 */
#include "game/drops/drop_element.h"

#include "engine/assets/component_registry.h"
#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"

namespace game {

void DropElement::OnEnable() {
  const eng::Time& time = world().time();
  // With a 0.02 s physics step and a 0.016 s frame the wait is 0.036 s, which leaves a trigger
  // time to call Inside first.
  Schedule(&DropElement::ToParticle, time.fixedDeltaTime + time.deltaTime);
  EventManager::instance().Register<&DropElement::ShowParticle>(ev::kPlayerDead, this);
}

void DropElement::OnDisable() {
  EventManager::instance().Remove<&DropElement::ShowParticle>(ev::kPlayerDead, this);
}

void DropElement::Inside() { inside = true; }

void DropElement::ToParticle() {
  // Read when the timer fires, so a mark made during the wait still counts.
  if (!inside) ShowParticle();
}

void DropElement::ShowParticle() {
  // A drop goes at the end of the frame; a trigger and "PlayerDead" in that
  // same frame must not hand out its coin twice.
  if (entity().destroyRequested()) return;
  eng::WriteJson(transform().position(), payload_);
  EventManager::instance().InvokeEvent(ev::kShowParticleDrop, payload_);
  world().Destroy(entity());
}

void DropElement::Reflect(eng::Fields<DropElement>& f) {
  f.Field("dropId", &DropElement::dropId).Field("inside", &DropElement::inside);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::DropElement)
ENG_REGISTER_METHOD(game::DropElement, Inside)
ENG_REGISTER_METHOD(game::DropElement, ShowParticle)
