#pragma once
// AudioRecorder: a World's mixed sound written to a WAV file instead of a
// sound card. It pulls from the same mix bus a device would, with the same
// mixer, but on the game's clock: after each frame the app tells it how much
// time passed and it mixes exactly that many frames at 48 kHz (a fraction of
// a frame carries over), so a headless run's recording is the same every
// time and as long as the run. It takes the device's place as the bus's one
// reader; the silent backend stays installed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/wav_writer.h"

namespace eng {

class AudioMixBus;

class AudioRecorder {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;

  AudioRecorder();
  // Creates the file; false with "<path>: <why>" in `error`.
  bool Open(std::shared_ptr<AudioMixBus> bus, const std::string& path, std::string* error);
  // Mixes and writes `seconds` more of sound. Allocates nothing.
  void Advance(double seconds);
  // Finishes the file; false with the first fault in `error`.
  bool Close(std::string* error);

  bool isOpen() const { return writer_.isOpen(); }
  uint64_t frames() const { return writer_.frames(); }

 private:
  static constexpr int kChunkFrames = 1024;
  std::shared_ptr<AudioMixBus> bus_;
  WavWriter writer_;
  std::vector<float> buffer_;
  double clock_ = 0;     // seconds recorded so far, as the game counted them
  uint64_t mixed_ = 0;   // frames mixed so far
};

}  // namespace eng
