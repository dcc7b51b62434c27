#pragma once
// What every decoded clip must be, whatever the bytes were: whole frames of a
// channel count and at a rate a device can play, every sample a number within
// -1..1; and it must mix. A short stretch goes through the mix bus at the
// output's rate, pitched and looped, so a clip of odd shape (one frame,
// eight channels, a rate of 1 Hz) meets the resampler too.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mix_bus.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

inline void CheckDecodedClip(const std::shared_ptr<eng::AudioClip>& clip) {
  FUZZ_CHECK(clip->channels() >= 1 && clip->channels() <= eng::kMaxAudioClipChannels);
  FUZZ_CHECK(clip->frequency() >= 1 && clip->frequency() <= eng::kMaxAudioClipRate);
  FUZZ_CHECK(clip->samples() >= 0);
  FUZZ_CHECK(clip->data().size() ==
             static_cast<size_t>(clip->samples()) * static_cast<size_t>(clip->channels()));
  for (float s : clip->data()) FUZZ_CHECK(std::isfinite(s) && s >= -1.0f && s <= 1.0f);
  FUZZ_CHECK(std::isfinite(clip->length()) && clip->length() >= 0);

  eng::AudioMixBus bus;
  bus.Publish({{1, 0, clip, 0.0, 1.0f, 1.0f, false}, {2, 0, clip, 0.0, 0.5f, 2.7f, true}});
  std::vector<float> out(2 * 256, 0.0f);
  bus.MixInto(out.data(), 256, 2, 48000);
  // Two voices of at most full scale each.
  for (float s : out) FUZZ_CHECK(std::isfinite(s) && std::fabs(s) <= 1.5f + 1e-4f);
}

}  // namespace fuzz
