#pragma once
// WebAudioBackend: the browser's sound output. A Web Audio script node pulls
// buffers from the same mix bus the desktop's sound card does. Browsers let a
// page make sound only after a gesture, so the page's audio context starts
// on the first touch, click or key, and the mix is heard from then on.
#include <memory>

#include "engine/audio/audio_backend.h"

namespace eng {

class WebAudioBackend final : public AudioBackend {
 public:
  static constexpr int kBufferFrames = 1024;
  static constexpr int kChannels = 2;

  ~WebAudioBackend() override;
  const char* name() const override { return "webaudio"; }
  void Start(std::shared_ptr<AudioMixBus> bus) override;
  void Stop() override;
  void SetPaused(bool paused) override;

  // Called by the page's audio node: mixes `frames` interleaved stereo
  // frames at `rate` Hz into the backend's buffer and returns it.
  float* Mix(int frames, int rate);

 private:
  std::shared_ptr<AudioMixBus> bus_;
  float buffer_[kBufferFrames * kChannels * 4] = {};
};

}  // namespace eng
