/*
 * Passes the two methods that templates call by name on to SoundController::instance, together
 * with this component's id.
 */
#include "game/sound/sound_emitter.h"

#include "engine/assets/method_registry.h"
#include "game/sound/sound_controller.h"

namespace game {

// The controller is looked up at each call; while none has started, the request is dropped.
void SoundEmitter::PlaySound() {
  if (SoundController* c = SoundController::instance) c->PlaySound(id);
}

void SoundEmitter::StopSound() {
  if (SoundController* c = SoundController::instance) c->StopSound(id);
}

void SoundEmitter::Reflect(eng::Fields<SoundEmitter>& f) { f.Field("id", &SoundEmitter::id); }

}  // namespace game

ENG_REGISTER_COMPONENT(game::SoundEmitter)
ENG_REGISTER_METHOD(game::SoundEmitter, PlaySound)
ENG_REGISTER_METHOD(game::SoundEmitter, StopSound)
