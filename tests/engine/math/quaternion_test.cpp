/*
 * Pins rotations to known answers. Euler angles are checked first against fixed vectors, and the
 * angle-axis, look and heading constructors are then compared with Euler or with each other, so a
 * wrong Euler convention can show up in later tests too. Results are compared by their effect on
 * vectors or as rotations rather than by component, because q and -q turn vectors alike.
 * Degenerate input, such as a zero axis or direction, must give exactly identity. The tests share
 * no state and can run in any order.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "tests/engine/math/near.h"

namespace eng {
namespace {

using eng::testing::Near;
using eng::testing::SameRotation;

// Angles are in degrees; output is what input must become once rotated.
struct TurnCase {
  Vec3 euler;
  Vec3 input;
  Vec3 output;
};

TEST(Quaternion, EulerIsLeftHandedAndAppliesZThenXThenY) {
  // The last pairs fail if the order is swapped. For {90, 0, 90} on +x, z first gives +y and x
  // then gives +z; x first would leave +x alone and z would end at +y.
  const TurnCase cases[] = {
      // Single axes: a positive turn about +y takes +z to +x, about +x takes
      // +y to +z (nose down), about +z takes +x to +y.
      {{0, 90, 0}, Vec3::forward(), Vec3::right()},
      {{0, -90, 0}, Vec3::forward(), Vec3::left()},
      {{90, 0, 0}, Vec3::up(), Vec3::forward()},
      {{90, 0, 0}, Vec3::forward(), Vec3::down()},
      {{0, 0, 90}, Vec3::right(), Vec3::up()},
      // Pairs whose result depends on the order of application.
      {{0, 90, 90}, Vec3::up(), Vec3::forward()},     // z before y
      {{90, 90, 0}, Vec3::forward(), Vec3::down()},   // x before y
      {{90, 0, 90}, Vec3::right(), Vec3::forward()},  // z before x
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.input, c.output));
  }
}

TEST(Quaternion, AngleAxisMatchesEulerAndComposesRightToLeft) {
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, Vec3::up()), Quat::Euler(0, 90, 0)));
  // The axis has length 5, so the turn is 30 degrees only if the axis is normalized.
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(30, Vec3{0, 5, 0}), Quat::Euler(0, 30, 0)));
  EXPECT_EQ(Quat::AngleAxis(30, Vec3::zero()), Quat::identity());

  Quat a = Quat::Euler(10, 20, 30), b = Quat::Euler(-40, 50, 60);
  Vec3 v{1, 2, 3};
  // In a * b the right-hand factor acts on the vector first.
  EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-4f));
  EXPECT_NEAR((a * v).magnitude(), v.magnitude(), 1e-4f);
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
  const Vec3 cases[] = {
      {0, 0, 0},      {30, 45, 60},   {-30, -45, -60}, {10, 200, 300}, {89, 10, 20},
      {-89, 170, 5},  {120, 0, 0},    {0, 359.9f, 0},  {90, 30, 0},    {-90, 45, 0},
      {90, 30, 20},   {270, 10, 350}, {720, -720, 45},
  };
  for (Vec3 e : cases) {
    SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
    Quat q = Quat::Euler(e);
    Vec3 back = q.eulerAngles();
    for (float angle : {back.x, back.y, back.z}) {
      EXPECT_GE(angle, 0.0f);
      // The upper bound is strict: adding 360 to a tiny negative angle can round to exactly 360 in
      // float.
      EXPECT_LT(angle, 360.0f);
    }
    // The angles themselves may differ from the input: {120, 0, 0} is the same rotation as {60,
    // 180, 180}, and at x = 90 the y and z turns share one axis.
    EXPECT_TRUE(SameRotation(Quat::Euler(back), q));
  }
  // Away from the poles the angles themselves come back.
  EXPECT_TRUE(Near(Quat::Euler(30, 45, 60).eulerAngles(), {30, 45, 60}, 1e-3f));
  EXPECT_TRUE(Near(Quat::Euler(-30, -45, -60).eulerAngles(), {330, 315, 300}, 1e-3f));
}

TEST(Quaternion, LookRotationPointsForwardWithUpAsNearAsPossible) {
  const Vec3 directions[] = {
      {0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-3, 0, 0.5f}, {1, 1, 1}, {0, -2, 5}, {0, 1, 0}, {0, -1, 0},
  };
  for (Vec3 d : directions) {
    SCOPED_TRACE(::testing::Message() << d.x << "," << d.y << "," << d.z);
    Quat q = Quat::LookRotation(d);
    EXPECT_TRUE(Near(q * Vec3::forward(), d.normalized()));
    Vec3 up = q * Vec3::up();
    EXPECT_NEAR(Dot(up, d.normalized()), 0, 1e-5f);
    // Straight up and down are left out because there the up hint is parallel to the direction and
    // cannot fix which way right points.
    if (std::fabs(d.normalized().y) < 0.99f) {
      // Right stays level, so up leans towards +y.
      EXPECT_NEAR((q * Vec3::right()).y, 0, 1e-5f);
      EXPECT_GT(up.y, 0);
    }
  }
  EXPECT_TRUE(Near(Quat::LookRotation(Vec3::right()) * Vec3::forward(), Vec3::right()));
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::right()), Quat::Euler(0, 90, 0)));
  // The up hint is already perpendicular to forward here, so it must be met exactly, not just
  // leaned towards.
  EXPECT_TRUE(Near(Quat::LookRotation(Vec3::forward(), Vec3::right()) * Vec3::up(), Vec3::right()));
  EXPECT_EQ(Quat::LookRotation(Vec3::zero()), Quat::identity());
}

// Heading is LookRotation for a level forward, so it must agree with it all
// round the compass, most of all near straight back, where a half-angle
// formula that subtracts loses its digits.
TEST(Quaternion, HeadingIsTheLevelLookRotation) {
  // For {1e-4, 0, -1} w is about 5e-5, but the normalized z rounds to -1, so a formula using 1 + z
  // would give 0.
  const Vec3 directions[] = {
      {0, 0, 1},  {1, 0, 0},        {0, 0, -1},         {-3, 0, 0.5f},     {2, 0, -5},
      {-2, 0, -5}, {1e-4f, 0, -1},  {-1e-4f, 0, -1},    {1e-20f, 0, -1},   {4, 7, 3},  // y is ignored
  };
  for (Vec3 d : directions) {
    SCOPED_TRACE(::testing::Message() << d.x << "," << d.y << "," << d.z);
    const Vec3 level{d.x, 0, d.z};
    const Quat q = Quat::Heading(d);
    EXPECT_TRUE(SameRotation(q, Quat::LookRotation(level)));
    const Vec3 f = q * Vec3::forward(), want = level.normalized();
    EXPECT_NEAR(f.x, want.x, 1e-6f);
    EXPECT_NEAR(f.z, want.z, 1e-6f);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.z, 0);
    // With x and z zero, q and -q are the two candidates for a heading; the one with w not
    // negative is expected.
    EXPECT_GE(q.w, 0);
  }
  EXPECT_EQ(Quat::Heading(Vec3::zero()), Quat::identity());
  EXPECT_EQ(Quat::Heading(Vec3::up()), Quat::identity());
}

TEST(Quaternion, FromToRotationTurnsOneDirectionIntoAnother) {
  // Opposite directions leave the axis open, so the checks below look at where the vector lands
  // and how far it turned, not at the components.
  const Vec3 pairs[][2] = {
      {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, -1}},
      {{1, 0, 0}, {-1, 0, 0}}, {{1, 2, 3}, {-3, 0, 1}}, {{0, 0, 2}, {0, 5, 0}},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(::testing::Message() << p[1].x << "," << p[1].y << "," << p[1].z);
    Quat q = Quat::FromToRotation(p[0], p[1]);
    EXPECT_TRUE(Near(q * p[0].normalized(), p[1].normalized()));
    // Landing on the target is not enough, since an extra twist about it would too; the turn must
    // equal the angle between the directions.
    EXPECT_NEAR(Angle(q, Quat::identity()), Angle(p[0], p[1]), 1e-2f);
  }
}

TEST(Quaternion, InverseUndoesAndNormalizedHasUnitLength) {
  Quat q = Quat::Euler(20, -70, 135);
  EXPECT_TRUE(SameRotation(q * q.inverse(), Quat::identity()));
  Vec3 v{4, -1, 2};
  EXPECT_TRUE(Near(q.inverse() * (q * v), v, 1e-4f));
  // Length 3 makes the squared length 9, so the conjugate alone times this quaternion would give w
  // = 9 instead of 1.
  Quat scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
  EXPECT_NEAR(Dot(scaled.normalized(), scaled.normalized()), 1, 1e-5f);
  EXPECT_TRUE(SameRotation(scaled.inverse() * scaled, Quat::identity(), 1e-6f));
  EXPECT_EQ(Quat(0, 0, 0, 0).normalized(), Quat::identity());
}

TEST(Quaternion, AngleBetweenRotations) {
  EXPECT_NEAR(Angle(Quat::identity(), Quat::Euler(0, 90, 0)), 90, 1e-3f);
  // The short way round is 20 degrees, not 340.
  EXPECT_NEAR(Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0)), 20, 1e-3f);
  EXPECT_NEAR(Angle(Quat::Euler(0, 0, 0), Quat::Euler(180, 0, 0)), 180, 1e-3f);
  // Exactly 0 is asked for, though the dot of equal quaternions can round to either side of 1,
  // where acos gives a small angle or NaN.
  EXPECT_EQ(Angle(Quat::Euler(5, 6, 7), Quat::Euler(5, 6, 7)), 0);
}

TEST(Quaternion, SlerpAndLerpTakeTheShortestPathAndClamp) {
  Quat a = Quat::identity();
  Quat b = Quat::AngleAxis(270, Vec3::up());  // the same as -90
  Quat negB{-b.x, -b.y, -b.z, -b.w};
  Vec3 halfway = Quat::AngleAxis(-45, Vec3::up()) * Vec3::forward();
  // Measured against identity, b has w of about -0.71 and negB about 0.71, so one needs its sign
  // flipped to take the short way and the other does not.
  for (Quat target : {b, negB}) {
    EXPECT_TRUE(Near(Slerp(a, target, 0.5f) * Vec3::forward(), halfway));
    EXPECT_TRUE(Near(Lerp(a, target, 0.5f) * Vec3::forward(), halfway));
    EXPECT_TRUE(SameRotation(Slerp(a, target, 2), target));
    EXPECT_TRUE(SameRotation(Slerp(a, target, -1), a));
    EXPECT_TRUE(SameRotation(Lerp(a, target, 5), target));
  }
  // Slerp turns at a constant rate; Lerp does not have to.
  Quat wide = Quat::AngleAxis(160, Vec3::right());
  EXPECT_NEAR(Angle(a, Slerp(a, wide, 0.25f)), 40, 1e-2f);
  // Without normalizing, the squared length at 0.3 would be about 0.65.
  EXPECT_NEAR(Dot(Lerp(a, wide, 0.3f), Lerp(a, wide, 0.3f)), 1, 1e-5f);
  EXPECT_TRUE(SameRotation(SlerpUnclamped(a, Quat::Euler(0, 40, 0), 2), Quat::Euler(0, 80, 0)));
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheGivenAngle) {
  Quat from = Quat::identity();
  Quat to = Quat::Euler(0, 100, 0);
  EXPECT_TRUE(SameRotation(RotateTowards(from, to, 30), Quat::Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(RotateTowards(from, to, 150), to));
  // The angle left is 0, so a step fraction of 10 / 0 must not reach the result.
  EXPECT_TRUE(SameRotation(RotateTowards(to, to, 10), to));
  EXPECT_TRUE(SameRotation(RotateTowards(from, to, 0), from));
}

}  // namespace
}  // namespace eng
