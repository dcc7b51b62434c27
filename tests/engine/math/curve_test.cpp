#include "engine/math/curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace eng {
namespace {

TEST(AnimationCurve, HermiteBetweenKeysUsesOutThenInTangents) {
  // Flat tangents give the smoothstep shape.
  AnimationCurve ease{{0, 0, 0, 0}, {1, 1, 0, 0}};
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);

  // Only the left key's out tangent and the right key's in tangent count.
  AnimationCurve bump{{0, 0, 100, 2}, {1, 0, 0, -100}};
  EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.25f);
  AnimationCurve dip{{0, 0, 100, 0}, {1, 0, 2, -100}};
  EXPECT_FLOAT_EQ(dip.Evaluate(0.5f), -0.25f);

  // Tangents are slopes per time unit, so a longer segment scales them.
  AnimationCurve wide{{0, 0, 0, 1}, {4, 4, 1, 0}};
  EXPECT_FLOAT_EQ(wide.Evaluate(1), 1);
  EXPECT_FLOAT_EQ(wide.Evaluate(3), 3);
}

TEST(AnimationCurve, ClampsOutsideItsKeysAndHandlesFewKeys) {
  AnimationCurve c = AnimationCurve::Linear(1, 10, 3, 30);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 20);
  EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 15);
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 10);
  EXPECT_FLOAT_EQ(c.Evaluate(99), 30);

  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(7).Evaluate(-3), 7);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(7).Evaluate(1e6f), 7);
  AnimationCurve single{{2, 5, 3, 3}};
  EXPECT_FLOAT_EQ(single.Evaluate(0), 5);
  EXPECT_FLOAT_EQ(single.Evaluate(4), 5);
  EXPECT_FLOAT_EQ(AnimationCurve::Linear(1, 2, 1, 8).Evaluate(0), 8);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
  AnimationCurve c{Keyframe{2, 20, 10, 10}, Keyframe{0, 0, 10, 10}};
  EXPECT_FLOAT_EQ(c.keys().front().time, 0);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
  EXPECT_EQ(c.AddKey(1, 50), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 50);
  EXPECT_EQ(c.AddKey(5, 0), 3);
  EXPECT_EQ(c.length(), 4);
}

TEST(AnimationCurve, InfiniteTangentHoldsThenJumps) {
  float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step{{0, 1, 0, inf}, {1, 3, inf, 0}};
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1), 3);
  // Two keys at one time make a jump with the later key winning from there on.
  AnimationCurve jump{{0, 0, 1, 1}, {1, 1, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}};
  EXPECT_FLOAT_EQ(jump.Evaluate(1.5f), 5);
}

}  // namespace
}  // namespace eng
