/*
 * Checks the seeded limits of the built-in player as plain numbers, with no game running. ForStage
 * gives one stage's limits from its number and level, and the lateChance among them goes back in
 * through LateFrames; CoinVideo is asked by win number. Equal seeds are compared value by value,
 * while the shares are counted over hundreds of draws and need only fall within a band.
 */
#include "game/autoplay/human_limits.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

TEST(AutoPlayerLimits, TheSameSeedPlaysAlikeAndAnotherSeedOtherwise) {
  const HumanLimits a(7), again(7), other(8);
  int differ = 0;
  for (int stage = 1; stage <= 60; ++stage) {
    const StageLimits x = a.ForStage(stage, 25), y = again.ForStage(stage, 25), z = other.ForStage(stage, 25);
    EXPECT_EQ(x.lookFrames, y.lookFrames);
    EXPECT_EQ(x.bold, y.bold);
    EXPECT_EQ(x.lapseAt, y.lapseAt);
    EXPECT_EQ(a.LateFrames(stage, 0.3f), again.LateFrames(stage, 0.3f));
    EXPECT_EQ(a.CoinVideo(stage), again.CoinVideo(stage));
    // Joined by ||, so a stage adds at most 1 however many of its limits differ; 21 of the 60
    // stages is the least that passes.
    differ += x.lookFrames != z.lookFrames || x.bold != z.bold || a.CoinVideo(stage) != other.CoinVideo(stage);
  }
  EXPECT_GT(differ, 20);
}

// Over many stages of one level, what the limits come to.
TEST(AutoPlayerLimits, GrowWithTheLevelFromNoneOnTheFirst) {
  struct Case {
    int level;
    int slowestLook;        // the most frames between two looks drawn
    float lateLow, lateHigh;  // bounds on the share of late blasts
    float boldLow, boldHigh;  // and of stages played trusting narrow gaps
    float lapseLow, lapseHigh;  // and of stages with a lapse of attention
  };
  // Shares are scaled by kStages: 0.1 to 0.25 at level 15 allows 40 to 100 late stages of 400.
  // Level 1's zeros are inclusive bounds, so a single late blast, bold stage or lapse fails it.
  const Case cases[] = {
      {1, 1, 0, 0, 0, 0, 0, 0},
      {15, 5, 0.1f, 0.25f, 0.15f, 0.35f, 0.06f, 0.19f},
      {HumanLimits::kFullLevel, HumanLimits::kSlowestLookFrames, 0.27f, 0.43f, 0.4f, 0.6f, 0.17f, 0.33f},
      {200, HumanLimits::kSlowestLookFrames, 0.27f, 0.43f, 0.4f, 0.6f, 0.17f, 0.33f},
  };
  constexpr int kStages = 400;
  const HumanLimits limits(3);
  for (const Case& c : cases) {
    std::set<int> looks;
    int late = 0, bold = 0, lapses = 0;
    for (int stage = 1; stage <= kStages; ++stage) {
      const StageLimits l = limits.ForStage(stage, c.level);
      looks.insert(l.lookFrames);
      bold += l.bold;
      if (l.lapseAt >= 0) {
        ++lapses;
        EXPECT_GE(l.lapseAt, HumanLimits::kLapseAtMin);
        EXPECT_LE(l.lapseAt, HumanLimits::kLapseAtMax);
      }
      const int frames = limits.LateFrames(stage, l.lateChance);
      if (frames == 0) continue;
      ++late;
      EXPECT_GE(frames, HumanLimits::kLateFramesMin);
      EXPECT_LE(frames, HumanLimits::kLateFramesMax);
    }
    // The set is ordered, so its two ends are the fewest and the most frames drawn; at level 1
    // both must be 1.
    EXPECT_EQ(*looks.begin(), 1) << c.level;
    EXPECT_EQ(*looks.rbegin(), c.slowestLook) << c.level;
    EXPECT_GE(late, c.lateLow * kStages) << c.level;
    EXPECT_LE(late, c.lateHigh * kStages) << c.level;
    EXPECT_GE(bold, c.boldLow * kStages) << c.level;
    EXPECT_LE(bold, c.boldHigh * kStages) << c.level;
    EXPECT_GE(lapses, c.lapseLow * kStages) << c.level;
    EXPECT_LE(lapses, c.lapseHigh * kStages) << c.level;
  }
}

TEST(AutoPlayerLimits, TheCoinVideoFollowsAboutOneWinInThree) {
  for (uint64_t seed : {0u, 1u, 5u}) {
    const HumanLimits limits(seed);
    int pressed = 0;
    for (int win = 1; win <= 300; ++win) pressed += limits.CoinVideo(win);
    // A third of 300 wins is 100; 76 to 124 pass.
    EXPECT_GT(pressed, 75) << seed;
    EXPECT_LT(pressed, 125) << seed;
  }
}

}  // namespace
}  // namespace game
