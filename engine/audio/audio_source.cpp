/*
 * Keeps the playback state of one source on the game's clock; no samples are mixed here.
 * AudioSystem::Step reads this state, publishes it as voices and then calls Advance. The mixer
 * keeps its own position for a voice while its id and seek count stay the same, so Play takes a
 * new id and SetTime bumps seek_ to make it start afresh.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"

namespace eng {

void AudioSource::Reflect(Fields<AudioSource>& f) {
  f.Field("clip", &AudioSource::clip)
      .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute);
}

void AudioSource::OnEnable() {
  world().Service<AudioSystem>().Add(*this);
  if (playOnAwake && clip) Play();
}

// Stop leaves one-shots alone, so they are cleared here. The system holds a plain pointer to this
// source, which has to go too.
void AudioSource::OnDisable() {
  Stop();
  oneShots_.clear();
  if (auto* system = world().FindService<AudioSystem>()) system->Remove(*this);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source (" + std::string(entity().name()) + ")");
    return;
  }
  if (!clip) return;
  world().Service<AudioSystem>().Add(*this);
  playing_ = true;
  paused_ = false;
  time_ = 0;
  voiceId_ = AudioSystem::NextVoiceId();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

// time_ is kept. A paused clip is not published, so on UnPause the mixer begins again from time_.
void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::SetTime(float seconds) {
  const float length = clip ? clip->length() : 0.0f;
  // With no clip the length is 0, so the time is 0 as well.
  time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
  ++seek_;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source (" + std::string(entity().name()) + ")");
    return;
  }
  world().Service<AudioSystem>().Add(*this);
  // An id of its own lets each shot overlap the main clip and other shots.
  oneShots_.push_back({std::move(oneShot), 0.0, std::max(volumeScale, 0.0f),
                       AudioSystem::NextVoiceId()});
}

// Step gives the mixer this same value, which keeps what is heard in line with time_.
float AudioSource::effectivePitch() const {
  return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f;
}

void AudioSource::Advance(float dt) {
  const double step = static_cast<double>(dt) * effectivePitch();
  if (playing_ && !paused_) {
    const double length = clip ? clip->length() : 0.0;
    time_ += step;
    if (time_ >= length) {
      if (loop && length > 0) {
        // Keeps the overshoot: at 1.9 s of a 2 s clip, a step of 0.3 wraps to 0.2.
        time_ = std::fmod(time_, length);
      } else {
        playing_ = false;
        time_ = 0;
      }
    }
  }
  // One-shots move on even while the source is paused.
  for (OneShot& s : oneShots_) s.time += step;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::AudioSource)
