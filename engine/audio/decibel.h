#pragma once
// Levels in decibels, as mixers expose them: 0 dB is unity gain, -80 dB and
// below is silence.
#include <cmath>

namespace eng {

inline constexpr float kSilentDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

inline float DecibelsToLinear(float dB) {
  if (!(dB > kSilentDecibels)) return 0.0f;  // NaN too
  return std::pow(10.0f, (dB < kMaxDecibels ? dB : kMaxDecibels) / 20.0f);
}

inline float LinearToDecibels(float linear) {
  if (!(linear > 1e-4f)) return kSilentDecibels;
  return 20.0f * std::log10(linear);
}

}  // namespace eng
