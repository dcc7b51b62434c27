#include "engine/audio/audio_system.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world_api.h"

namespace eng {

AudioSystem::AudioSystem()
    : bus_(std::make_shared<AudioMixBus>()), backend_(std::make_unique<SilentBackend>()) {
  backend_->Start(bus_);
}

AudioSystem::~AudioSystem() {
  backend_->Stop();
  if (world_ && hookId_) world_->RemoveFrameHook(hookId_);
}

uint64_t AudioSystem::NextVoiceId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

void AudioSystem::Install(World& world) {
  if (hookId_) return;
  world_ = &world;
  hookId_ = world.AddFrameHook(FrameStage::Audio, [this] {
    const Time& t = world_->time();
    Step(*world_, useScaledTime ? t.deltaTime : t.unscaledDeltaTime);
  });
}

void AudioSystem::Add(AudioSource& source) {
  Install(source.world());
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_->Stop();
  backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
  backend_->Start(bus_);
}

void AudioSystem::Step(World& world, float dt) {
  const AudioMixer& mixer = world.Service<AudioMixer>();
  voices_.clear();
  for (AudioSource* s : sources_) {
    // What sounds over the next `dt` starts where each source is now: a clip
    // started this frame is published from its first sample, not `dt` in (a
    // shot would lose its attack), then the source moves on with the clock.
    const float gain = s->mute ? 0.0f
                               : std::clamp(s->volume, 0.0f, 1.0f) *
                                     mixer.GroupGain(s->outputAudioMixerGroup);
    const float pitch = s->effectivePitch();
    if (s->isPlaying() && s->clip)
      voices_.push_back({s->voiceId_, s->seek_, s->clip, s->time_, gain, pitch, s->loop});
    for (const auto& shot : s->oneShots_)
      voices_.push_back({shot.voiceId, 0, shot.clip, shot.time, gain * shot.volumeScale, pitch,
                         false});
    s->Advance(dt);
  }
  bus_->Publish(voices_);
}

}  // namespace eng
