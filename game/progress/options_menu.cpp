/*
 * Connects the settings widgets to the flags and volumes held in GameProgress. OnEnable copies the
 * stored values into the widgets, and the registered setters copy changes back into memory.
 * Nothing here writes to the preference store; that happens when GameProgress next runs SetData.
 * Both directions need GameGlobal's gameProgress to be set, since it is dereferenced without a
 * check.
 */
#include "game/progress/options_menu.h"

#include <algorithm>

#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace game {

void OptionsMenu::OnEnable() {
  GameProgress& p = *GameGlobal::Instance().gameProgress;
  // Showing the stored values must not write them back through the toggles.
  if (auto* t = vibration.get()) t->SetIsOnWithoutNotify(p.useVibration == 1);
  // Only exactly 1 shows as on, and an unassigned widget is skipped.
  if (auto* t = sound.get()) t->SetIsOnWithoutNotify(p.useSound == 1);
  if (auto* t = controll.get()) t->SetIsOnWithoutNotify(p.useControll == 1);
  if (auto* s = musicVolume.get()) s->SetValueWithoutNotify(p.musicVolume);
  if (auto* s = effectsVolume.get()) s->SetValueWithoutNotify(p.effectsVolume);
  if (auto* t = reduceShake.get()) t->SetIsOnWithoutNotify(p.reduceCameraShake == 1);
}

void OptionsMenu::ToggleVibration(bool v) {
  GameGlobal::Instance().gameProgress->useVibration = v ? 1 : 0;
}

void OptionsMenu::ToggleSound(bool v) {
  GameGlobal::Instance().gameProgress->useSound = v ? 1 : 0;
  // The flag is set first, so a listener that reads useSound already sees the new value.
  EventManager::instance().InvokeEvent(v ? ev::kPlaySound : ev::kStopSound);
}

void OptionsMenu::ToggleControll(bool v) {
  GameGlobal::Instance().gameProgress->useControll = v ? 1 : 0;
}

void OptionsMenu::SetMusicVolume(float v) {
  // Clamps to 0..1: 1.4 becomes 1 and -0.2 becomes 0. NaN fails the comparison and becomes 0 as
  // well.
  GameGlobal::Instance().gameProgress->musicVolume = v > 0 ? std::min(v, 1.0f) : 0.0f;
}

void OptionsMenu::SetEffectsVolume(float v) {
  GameGlobal::Instance().gameProgress->effectsVolume = v > 0 ? std::min(v, 1.0f) : 0.0f;
}

void OptionsMenu::ToggleReduceShake(bool v) {
  GameGlobal::Instance().gameProgress->reduceCameraShake = v ? 1 : 0;
}

void OptionsMenu::Reflect(eng::Fields<OptionsMenu>& f) {
  f.Field("vibration", &OptionsMenu::vibration)
      .Field("sound", &OptionsMenu::sound)
      .Field("controll", &OptionsMenu::controll)
      .Field("musicVolume", &OptionsMenu::musicVolume)
      .Field("effectsVolume", &OptionsMenu::effectsVolume)
      .Field("reduceShake", &OptionsMenu::reduceShake);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::OptionsMenu)
ENG_REGISTER_METHOD(game::OptionsMenu, ToggleVibration)
ENG_REGISTER_METHOD(game::OptionsMenu, ToggleSound)
ENG_REGISTER_METHOD(game::OptionsMenu, ToggleControll)
ENG_REGISTER_METHOD(game::OptionsMenu, SetMusicVolume)
ENG_REGISTER_METHOD(game::OptionsMenu, SetEffectsVolume)
ENG_REGISTER_METHOD(game::OptionsMenu, ToggleReduceShake)
