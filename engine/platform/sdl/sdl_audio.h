#pragma once
// SdlAudioOutput: the sound card. It owns one SDL audio device playing float32
// stereo at 48 kHz and, on SDL's audio thread, asks the mixer to fill each
// buffer. The mix function therefore runs off the main thread and must guard
// what it shares with the game. When no device opens (no sound card, no sound
// server) Open logs a warning and returns null, and the run goes on with the
// silent backend.
#include <SDL.h>

#include <functional>
#include <memory>

namespace eng {

class SdlAudioOutput {
 public:
  // Fills `frames` interleaved frames of `channels` floats at `rate` Hz. The
  // buffer arrives zeroed, so a mixer with nothing to play may return at once.
  using MixFunction = std::function<void(float* out, int frames, int channels, int rate)>;

  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kBufferFrames = 1024;  // about 21 ms of latency

  static std::unique_ptr<SdlAudioOutput> Open(MixFunction mix);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // A suspended run goes quiet, as a phone app does when it leaves the screen.
  void SetPaused(bool paused);

 private:
  SdlAudioOutput() = default;
  static void Callback(void* self, Uint8* stream, int bytes);

  MixFunction mix_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace eng
