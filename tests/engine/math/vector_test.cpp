/*
 * Checks the 2D and 3D vector functions on small hand-worked cases, with attention to zero-length
 * input and to limits that must not be passed. Exact equality is used where a function should hand
 * back an input or a fixed value unchanged, and Near where arithmetic may round.
 */
#include "engine/math/vector.h"

#include <gtest/gtest.h>

#include "tests/engine/math/near.h"

namespace eng {
namespace {

using eng::testing::Near;

TEST(Vector, NormalizedOfATinyVectorIsZero) {
  EXPECT_EQ(Vec3(0, 0, 0).normalized(), Vec3::zero());
  // The cut-off for "too short to have a direction" lies between this 9e-6 and the 2e-5 below,
  // which still normalises.
  EXPECT_EQ(Vec3(9e-6f, 0, 0).normalized(), Vec3::zero());
  EXPECT_EQ(Vec2(0, 9e-6f).normalized(), Vec2::zero());
  EXPECT_TRUE(Near(Vec3(2e-5f, 0, 0).normalized(), Vec3::right()));
  EXPECT_TRUE(Near(Vec3(3, 0, 4).normalized(), Vec3(0.6f, 0, 0.8f)));
  EXPECT_TRUE(Near(Vec2(0, -5).normalized(), Vec2(0, -1)));
}

TEST(Vector, LerpClampsAndMoveTowardsDoesNotOvershoot) {
  Vec3 a{0, 0, 0}, b{10, 0, 0};
  EXPECT_TRUE(Near(Lerp(a, b, 0.25f), {2.5f, 0, 0}));
  EXPECT_TRUE(Near(Lerp(a, b, 2), b));
  EXPECT_TRUE(Near(Lerp(a, b, -1), a));
  EXPECT_TRUE(Near(LerpUnclamped(a, b, 2), {20, 0, 0}));
  EXPECT_TRUE(Near(Lerp(Vec2{0, 0}, Vec2{0, 4}, 7), {0, 4}));

  // The distance is 5, so a step of 2.5 goes halfway.
  EXPECT_TRUE(Near(MoveTowards(a, Vec3{3, 4, 0}, 2.5f), {1.5f, 2, 0}));
  // A step longer than the distance returns the target itself, with no rounding.
  EXPECT_EQ(MoveTowards(a, Vec3{3, 4, 0}, 5.5f), Vec3(3, 4, 0));
  // Zero distance gives no direction to divide out, so the target is returned.
  EXPECT_EQ(MoveTowards(b, b, 1), b);
  EXPECT_TRUE(Near(MoveTowards(Vec2{0, 0}, Vec2{0, -10}, 1), {0, -1}));
}

struct AngleCase {
  Vec3 a, b;
  float angle;
};

TEST(Vector, AngleIsUnsignedAndZeroForZeroVectors) {
  // A zero vector has no direction and counts as 0 degrees from anything. In the 135 row the
  // cosine is -1 / sqrt(2).
  const AngleCase cases[] = {
      {{1, 0, 0}, {0, 0, 1}, 90},   {{1, 0, 0}, {-1, 0, 0}, 180}, {{1, 0, 0}, {5, 0, 0}, 0},
      {{1, 0, 0}, {1, 1, 0}, 45},   {{0, 0, 1}, {0, -1, -1}, 135}, {{0, 0, 0}, {1, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.angle);
    EXPECT_NEAR(Angle(c.a, c.b), c.angle, 1e-3f);
  }
  EXPECT_NEAR(Angle(Vec2{1, 0}, Vec2{-1, 1}), 135, 1e-3f);
}

TEST(Vector, SignedAngleTakesItsSignFromTheAxis) {
  // Turning +z to +x is a positive turn about +y (clockwise from above).
  EXPECT_NEAR(SignedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90, 1e-3f);
  EXPECT_NEAR(SignedAngle(Vec3::right(), Vec3::forward(), Vec3::up()), -90, 1e-3f);
  // Same turn as the first check with the axis flipped, so only the sign changes.
  EXPECT_NEAR(SignedAngle(Vec3::forward(), Vec3::right(), Vec3::down()), -90, 1e-3f);
  EXPECT_NEAR(SignedAngle(Vec3::forward(), Vec3{1, 0, -1}, Vec3::up()), 135, 1e-3f);
  EXPECT_NEAR(SignedAngle(Vec3::forward(), Vec3::forward(), Vec3::up()), 0, 1e-3f);
  // Counter-clockwise is positive in 2D.
  EXPECT_NEAR(SignedAngle(Vec2{1, 0}, Vec2{0, 1}), 90, 1e-3f);
  EXPECT_NEAR(SignedAngle(Vec2{1, 0}, Vec2{0, -1}), -90, 1e-3f);
}

TEST(Vector, ClampMagnitudeKeepsDirection) {
  // Length 10 is cut to 5, which halves each component.
  EXPECT_TRUE(Near(ClampMagnitude(Vec3{0, 6, 8}, 5), {0, 3, 4}));
  // A vector already within the limit comes back untouched, not stretched to it.
  EXPECT_EQ(ClampMagnitude(Vec3{0, 3, 0}, 5), Vec3(0, 3, 0));
  EXPECT_TRUE(Near(ClampMagnitude(Vec2{-10, 0}, 2), {-2, 0}));
}

TEST(Vector, ProjectionAndReflection) {
  Vec3 v{3, 4, 5};
  // The axis length must cancel out: dot is 8, divided by the squared length 4 is 2, times the
  // axis gives y = 4.
  EXPECT_TRUE(Near(Project(v, Vec3{0, 2, 0}), {0, 4, 0}));
  // A zero axis would divide by zero; the answer is the zero vector.
  EXPECT_EQ(Project(v, Vec3::zero()), Vec3::zero());
  EXPECT_TRUE(Near(ProjectOnPlane(v, Vec3{0, 10, 0}), {3, 0, 5}));
  // v - 2 * dot(v, n) * n with dot = -1 adds 2 to y.
  EXPECT_TRUE(Near(Reflect(Vec3{1, -1, 0}, Vec3::up()), {1, 1, 0}));
  EXPECT_TRUE(Near(Reflect(Vec2{1, -2}, Vec2{0, 1}), {1, 2}));
}

TEST(Vector, MinMaxAreComponentWise) {
  EXPECT_EQ(Min(Vec3{1, 5, -2}, Vec3{3, 0, -1}), Vec3(1, 0, -2));
  EXPECT_EQ(Max(Vec3{1, 5, -2}, Vec3{3, 0, -1}), Vec3(3, 5, -1));
  EXPECT_EQ(Max(Vec2{1, -5}, Vec2{0, 2}), Vec2(1, 2));
}

}  // namespace
}  // namespace eng
