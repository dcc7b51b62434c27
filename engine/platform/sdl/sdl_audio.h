#pragma once
// SdlAudioOutput: the sound card. It owns one SDL audio device playing float32
// stereo at 48 kHz and, on SDL's audio thread, asks the mixer to fill each
// buffer. The mix function therefore runs off the main thread and must guard
// what it shares with the game (the mix bus does).
//
// The driver is SDL's choice, or the one SDL_AUDIODRIVER names. When it gives
// no device (no sound card, no sound server) the output falls back to SDL's
// "dummy" driver, which pulls buffers at the same pace and plays them
// nowhere, so a run without sound mixes exactly as one with it. Only when
// even that fails does Open log a warning and return null, and the run goes
// on with the silent backend.
//
// SdlAudioBackend is the engine's AudioBackend on top: it mixes the World's
// bus into the device.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace eng {

class SdlAudioOutput {
 public:
  // Fills `frames` interleaved frames of `channels` floats at `rate` Hz. The
  // buffer arrives zeroed. A plain function and a pointer, so a call costs
  // nothing and can never allocate.
  using MixFunction = void (*)(void* context, float* out, int frames, int channels, int rate);

  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kBufferFrames = 1024;  // about 21 ms of latency

  static std::unique_ptr<SdlAudioOutput> Open(MixFunction mix, void* context);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
  const std::string& driver() const { return driver_; }
  // A suspended run goes quiet, as a phone app does when it leaves the screen.
  void SetPaused(bool paused);

 private:
  SdlAudioOutput() = default;
  bool OpenDevice(std::string& why);
  static void Callback(void* self, Uint8* stream, int bytes);

  MixFunction mix_ = nullptr;
  void* context_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::string driver_;
};

class SdlAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "sdl"; }
  void Start(std::shared_ptr<AudioMixBus> bus) override;
  void Stop() override;
  void SetPaused(bool paused) override;
  // Null when no device opened (the run is silent).
  const SdlAudioOutput* output() const { return output_.get(); }

 private:
  std::shared_ptr<AudioMixBus> bus_;
  std::unique_ptr<SdlAudioOutput> output_;
};

}  // namespace eng
