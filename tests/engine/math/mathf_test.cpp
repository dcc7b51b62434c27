/*
 * Pins down the scalar helpers with hand-worked values: blending, clamping, stepping, wrapping,
 * turning and comparing floats. The tests share no state and can run in any order. Where two
 * helpers take the same input, or many inputs go through one helper, the values sit in a table and
 * a trace names the row that failed.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace eng {
namespace {

TEST(Mathf, LerpClampsItsFactorAndUnclampedDoesNot) {
  EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Lerp(2, 4, 3), 4);
  EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 3), 8);
  EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, -1), 0);
}

TEST(Mathf, InverseLerpClampsAndHandlesEqualEnds) {
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
  // Descending ends work too: (15 - 20) / (10 - 20) is 0.5.
  EXPECT_FLOAT_EQ(InverseLerp(20, 10, 15), 0.5f);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 30), 1);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 0), 0);
  // Equal ends would mean 0 / 0, so the rule is a result of 0 rather than NaN.
  EXPECT_FLOAT_EQ(InverseLerp(5, 5, 5), 0);
}

TEST(Mathf, ClampKeepsTheTypeOfTheValue) {
  // The limits are ints here. A result type taken from them would cut 0.5 down to 0.
  static_assert(std::is_same_v<decltype(Clamp(0.5f, 0, 1)), float>);
  static_assert(std::is_same_v<decltype(Clamp(7, 0, 5)), int>);
  EXPECT_FLOAT_EQ(Clamp(1.5f, 0, 1), 1);
  EXPECT_EQ(Clamp(-3, 0, 5), 0);
  EXPECT_FLOAT_EQ(Clamp01(-0.1f), 0);
}

TEST(Mathf, MoveTowardsStopsAtTheTarget) {
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(MoveTowards(10, 10, 3), 10);
}

struct PeriodicCase {
  float t, length, repeat, pingPong;
};

TEST(Mathf, RepeatAndPingPong) {
  // Repeat wraps into [0, length), so -1 gives 2 and 3 gives 0. PingPong folds with a period of
  // twice the length: 4 gives 6 - 4 = 2, and 3 stays 3.
  const PeriodicCase cases[] = {
      {0.0f, 3.0f, 0.0f, 0.0f},  {1.0f, 3.0f, 1.0f, 1.0f},  {4.0f, 3.0f, 1.0f, 2.0f},
      {-1.0f, 3.0f, 2.0f, 1.0f}, {-4.0f, 3.0f, 2.0f, 2.0f}, {7.0f, 3.0f, 1.0f, 1.0f},
      {3.0f, 3.0f, 0.0f, 3.0f},  {6.0f, 3.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t=" << c.t);
    EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.repeat);
    EXPECT_FLOAT_EQ(PingPong(c.t, c.length), c.pingPong);
  }
}

TEST(Mathf, DeltaAngleIsTheShortestTurn) {
  // Rows hold from, to and the expected turn. 350 to 10 is -340, and adding 360 gives 20. A half
  // turn comes out as +180, also from 540.
  const float cases[][3] = {
      {0, 90, 90}, {90, 0, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
      {0, 540, 180}, {-720, 30, 30}, {1080, -30, -30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c[0] << " -> " << c[1]);
    EXPECT_NEAR(DeltaAngle(c[0], c[1]), c[2], 1e-4f);
  }
}

TEST(Mathf, ApproximatelyAbsorbsRoundingOnly) {
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  // The tolerance grows with the values: 0.5 is rounding at a million, while 1e-6 beside zero is a
  // real difference.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Approximately(0.0f, -0.0f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Approximately(0.0f, 1e-6f));
}

TEST(Mathf, SignOfZeroIsPositive) {
  EXPECT_EQ(Sign(0.0f), 1.0f);
  EXPECT_EQ(Sign(3.0f), 1.0f);
  EXPECT_EQ(Sign(-0.5f), -1.0f);
}

}  // namespace
}  // namespace eng
