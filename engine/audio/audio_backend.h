#pragma once
// Where mixed sound goes. The silent backend (the default) plays nothing:
// sources still advance with the game's clock, so tests and headless runs
// see the same playback state as a run with a sound card. A device backend
// keeps the bus and calls its MixInto from the device's thread.
#include <memory>

namespace eng {

class AudioMixBus;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Begins pulling samples from `bus` (keep the pointer; it outlives the call).
  virtual void Start(std::shared_ptr<AudioMixBus> bus) = 0;
  // Stops pulling; after this returns the backend no longer touches the bus.
  virtual void Stop() = 0;
  virtual void SetPaused(bool /*paused*/) {}
};

class SilentBackend final : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  void Start(std::shared_ptr<AudioMixBus> /*bus*/) override {}
  void Stop() override {}
};

}  // namespace eng
