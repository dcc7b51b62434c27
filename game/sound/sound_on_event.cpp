/*
 * Registers two handlers in Awake and removes the same two in OnDestroy; both end in Play, which
 * asks the sound controller for the effect.
 */
#include "game/sound/sound_on_event.h"

#include "game/core/event_manager.h"
#include "game/sound/sound_controller.h"

namespace game {
namespace {

bool NotEmpty(const std::string& v) { return !v.empty(); }

}  // namespace

void SoundOnEvent::Awake() {
  if (eventName.empty()) return;
  // Plain and payload events are apart on the bus; listen to both forms.
  EventManager::instance().Register<&SoundOnEvent::Play>(eventName, this);
  EventManager::instance().Register<&SoundOnEvent::PlayWith>(eventName, this);
}

void SoundOnEvent::OnDestroy() {
  // Mirrors the guard in Awake: with no name nothing was registered. The name must not change in
  // between, since the removal looks the handlers up by it.
  if (eventName.empty()) return;
  EventManager::instance().Remove<&SoundOnEvent::Play>(eventName, this);
  EventManager::instance().Remove<&SoundOnEvent::PlayWith>(eventName, this);
}

void SoundOnEvent::Play() {
  // While no controller exists the event passes without a sound.
  if (SoundController* c = SoundController::instance) c->PlaySound(sound);
}

void SoundOnEvent::PlayWith(const std::string&) { Play(); }

void SoundOnEvent::Reflect(eng::Fields<SoundOnEvent>& f) {
  f.Field("eventName", &SoundOnEvent::eventName)
      .Check(NotEmpty, "must name an event")
      .Field("sound", &SoundOnEvent::sound)
      .Check(NotEmpty, "must name an effect");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::SoundOnEvent)
