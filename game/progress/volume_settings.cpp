/*
 * Polls the two saved volumes every frame, converts them to decibels and writes a mixer group only
 * where its level differs, so slider moves and mixer reconfigurations take effect without any
 * notification.
 */
#include "game/progress/volume_settings.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/decibel.h"
#include "engine/core/world_api.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace game {
namespace {

void SetLevel(eng::AudioMixer& mixer, const std::string& group, float volume) {
  if (!mixer.HasGroup(group)) return;
  const float dB = eng::LinearToDecibels(volume);
  // Exact comparison, no tolerance: a level set elsewhere on this group is overwritten at the next
  // update.
  if (mixer.GroupVolume(group) != dB) mixer.SetGroupVolume(group, dB);
}

}  // namespace

void VolumeSettings::Update() { Apply(); }

void VolumeSettings::Apply() {
  const GameProgress* progress = GameGlobal::Instance().gameProgress.get();
  // Until the progress component exists both groups keep their current levels; the next frame
  // tries again.
  if (!progress) return;
  eng::AudioMixer& mixer = world().Service<eng::AudioMixer>();
  SetLevel(mixer, musicGroup, progress->musicVolume);
  SetLevel(mixer, effectsGroup, progress->effectsVolume);
}

void VolumeSettings::Reflect(eng::Fields<VolumeSettings>& f) {
  f.Field("musicGroup", &VolumeSettings::musicGroup)
      .Field("effectsGroup", &VolumeSettings::effectsGroup);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::VolumeSettings)
