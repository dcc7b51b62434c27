#pragma once
// AudioSystem: the World's audio. It owns the list of enabled sources, the
// backend (silent unless the app sets a device one) and the bus the backend
// mixes from. At FrameStage::Audio it moves every source on by the frame's
// unscaled time (scaled time when useScaledTime is set), then publishes what
// is sounding, with mixer gains applied, to the bus. Sources add and remove
// themselves; nothing here is touched from the audio thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mix_bus.h"

namespace eng {

class AudioSource;
class World;

class AudioSystem {
 public:
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Hooks the system into the World's frame once; sources call it themselves.
  void Install(World& world);
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  // One audio step: advance sources by `dt`, publish to the bus.
  void Step(World& world, float dt);

  // Replaces the backend (null: silent); the old one is stopped first.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  const std::shared_ptr<AudioMixBus>& bus() const { return bus_; }
  const std::vector<AudioSource*>& sources() const { return sources_; }

  // Follow the scaled clock instead (sound that stops with the game's pause).
  bool useScaledTime = false;

  static uint64_t NextVoiceId();

 private:
  std::vector<AudioSource*> sources_;
  std::shared_ptr<AudioMixBus> bus_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<VoiceState> voices_;
  uint64_t hookId_ = 0;
  World* world_ = nullptr;
};

}  // namespace eng
