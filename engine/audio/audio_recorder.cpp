/*
 * Turns elapsed game time into a count of frames, pulls them from the bus in chunks and passes
 * them to the WAV writer.
 */
#include "engine/audio/audio_recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mix_bus.h"

namespace eng {

AudioRecorder::AudioRecorder() : buffer_(static_cast<size_t>(kChunkFrames) * kChannels) {}

bool AudioRecorder::Open(std::shared_ptr<AudioMixBus> bus, const std::string& path,
                         std::string* error) {
  if (!writer_.Open(path, kChannels, kRate, error)) return false;
  bus_ = std::move(bus);
  clock_ = 0;
  mixed_ = 0;
  return true;
}

void AudioRecorder::Advance(double seconds) {
  if (!writer_.isOpen() || !(seconds > 0)) return;
  clock_ += seconds;
  // Rounds the running total, not each step, so errors do not add up: steps of 1/144 s give 333,
  // 334, then 333 frames.
  const auto due = static_cast<uint64_t>(std::llround(clock_ * kRate));
  while (mixed_ < due) {
    const int frames = static_cast<int>(std::min<uint64_t>(due - mixed_, kChunkFrames));
    // MixInto adds to the buffer, so the last chunk must be cleared.
    std::fill(buffer_.begin(), buffer_.begin() + frames * kChannels, 0.0f);
    if (bus_) bus_->MixInto(buffer_.data(), frames, kChannels, kRate);
    writer_.Write(buffer_.data(), static_cast<size_t>(frames));
    mixed_ += static_cast<uint64_t>(frames);
  }
}

bool AudioRecorder::Close(std::string* error) {
  bus_.reset();
  return writer_.Close(error);
}

}  // namespace eng
