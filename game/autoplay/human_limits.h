#pragma once
// HumanLimits: how well the built-in player plays a stage. A person does not
// react in the same frame, now and then misses the moment for the blast and
// sometimes trusts a gap that is too narrow or looks away for a moment;
// more so as the stages get harder. Each limit is drawn from the player's own seed, hashed with what it
// counts of the run (the stage, the win, the blast), so a run plays the same
// with the same seed and the World's random numbers stay the game's.
#include <cstdint>

namespace game {

struct StageLimits {
  int lookFrames = 1;       // frames between two looks at the zombies
  float lateChance = 0;     // of each blast, to be late on it
  bool bold = false;        // trusts narrower gaps all stage
  // Frames into the stage at which the player looks away from the zombies
  // for a while (HumanLimits::kLapseFrames), walking its route blind; -1:
  // it never does on this stage.
  int lapseAt = -1;
};

class HumanLimits {
 public:
  // The slowest look, frames, reached with the other limits at kFullLevel.
  static constexpr int kSlowestLookFrames = 10;
  static constexpr int kFullLevel = 30;
  static constexpr float kLateBlastChance = 0.35f;  // at kFullLevel
  static constexpr int kLateFramesMin = 12, kLateFramesMax = 40;
  static constexpr float kBoldStageChance = 0.5f;   // at kFullLevel
  // A lapse of attention on one stage in four at kFullLevel, some time
  // between the two frames into the stage, for kLapseFrames.
  static constexpr float kLapseChance = 0.25f;
  static constexpr int kLapseAtMin = 120, kLapseAtMax = 900;
  static constexpr int kLapseFrames = 120;
  // A victory summary's coin video is pressed after one win in this many.
  static constexpr int kCoinVideoEvery = 3;

  explicit HumanLimits(uint64_t seed = 0) : seed_(seed) {}

  // The limits of the `stage`th stage of the run (from 1), on `level`.
  StageLimits ForStage(int stage, int level) const;
  // Frames late on the `blast`th blast of the run, 0 when on time.
  int LateFrames(int blast, float lateChance) const;
  // Whether the `win`th win of the run is followed by the coin video.
  bool CoinVideo(int win) const;

 private:
  uint64_t Draw(uint64_t what, uint64_t n) const;
  bool Chance(uint64_t what, uint64_t n, float p) const;

  uint64_t seed_;
};

}  // namespace game
