#include "game/autoplay/human_limits.h"

#include <algorithm>

namespace game {
namespace {

// What the draws are for; each kind has its own stream.
enum Drawn : uint64_t { kDrawLook = 1, kDrawLate, kDrawLateFrames, kDrawBold, kDrawCoin, kDrawLapse, kDrawLapseAt };

uint64_t Mix(uint64_t x) {
  // splitmix64's finaliser: every input bit reaches every output bit.
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

uint64_t HumanLimits::Draw(uint64_t what, uint64_t n) const { return Mix(Mix(Mix(seed_) ^ what) ^ n); }

bool HumanLimits::Chance(uint64_t what, uint64_t n, float p) const {
  // The top 24 bits as a fraction of one.
  return static_cast<float>(Draw(what, n) >> 40) / static_cast<float>(1 << 24) < p;
}

StageLimits HumanLimits::ForStage(int stage, int level) const {
  // 0 on the first level, 1 from kFullLevel on.
  const float pressure = std::clamp(static_cast<float>(level - 1) / (kFullLevel - 1), 0.0f, 1.0f);
  const int slowest = 1 + static_cast<int>(pressure * (kSlowestLookFrames - 1) + 0.5f);
  const auto n = static_cast<uint64_t>(stage);
  StageLimits l;
  l.lookFrames = 1 + static_cast<int>(Draw(kDrawLook, n) % static_cast<uint64_t>(slowest));
  l.lateChance = pressure * kLateBlastChance;
  l.bold = Chance(kDrawBold, n, pressure * kBoldStageChance);
  if (Chance(kDrawLapse, n, pressure * kLapseChance)) {
    const uint64_t span = kLapseAtMax - kLapseAtMin + 1;
    l.lapseAt = kLapseAtMin + static_cast<int>(Draw(kDrawLapseAt, n) % span);
  }
  return l;
}

int HumanLimits::LateFrames(int blast, float lateChance) const {
  const auto n = static_cast<uint64_t>(blast);
  if (!Chance(kDrawLate, n, lateChance)) return 0;
  const uint64_t span = kLateFramesMax - kLateFramesMin + 1;
  return kLateFramesMin + static_cast<int>(Draw(kDrawLateFrames, n) % span);
}

bool HumanLimits::CoinVideo(int win) const {
  return Draw(kDrawCoin, static_cast<uint64_t>(win)) % kCoinVideoEvery == 0;
}

}  // namespace game
