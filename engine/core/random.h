#pragma once
// The engine's random number generator. The World owns the one instance the
// game draws from, so a run started with the same seed and fed the same
// input repeats exactly. The generator is xoshiro128** seeded through
// splitmix64, implemented here with integer and IEEE float arithmetic only,
// so every platform and compiler produces the same sequence.
#include <array>
#include <cstdint>

#include "engine/math/vector.h"

namespace eng {

class Random {
 public:
  using State = std::array<uint32_t, 4>;

  explicit Random(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // Uniform in [minInclusive, maxExclusive); minInclusive when max <= min.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends included.
  float value();

  Vec2 insideUnitCircle();
  Vec3 insideUnitSphere();
  // A uniformly distributed unit direction.
  Vec3 onUnitSphere();

  // For saving and restoring the exact position in the sequence.
  const State& state() const { return state_; }
  void SetState(const State& state);

 private:
  State state_{};
};

}  // namespace eng
