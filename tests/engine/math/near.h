/*
 * Compares math values within a tolerance and, on a mismatch, produces a message showing both
 * sides. The vector and rotation checks return an AssertionResult to wrap in EXPECT_TRUE, while
 * the colour check raises its own expectations and is called as a plain statement.
 */
#pragma once
// Component-wise closeness checks for math tests, with readable failures.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng::testing {

// A NaN component fails, because comparing it with <= is false.
inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") is not within " << tolerance << " of (" << expected.x
                                       << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(Vec2 actual, Vec2 expected, float tolerance = 1e-5f) {
  // Borrows the 3D check with z = 0 on both sides, so a 2D failure also prints three components.
  return Near(Vec3{actual.x, actual.y, 0}, Vec3{expected.x, expected.y, 0}, tolerance);
}

// Each channel within 1e-5, each reported on its own.
inline void ExpectNear(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// Same rotation: q and -q both count.
inline ::testing::AssertionResult SameRotation(Quat actual, Quat expected, float tolerance = 1e-4f) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations.
  // The default tolerance therefore accepts about 1.6 degrees; pass a smaller one for a tighter
  // check.
  float d = std::fabs(Dot(actual, expected));
  if (d >= 1.0f - tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ", " << actual.w << ") is not the rotation (" << expected.x
                                       << ", " << expected.y << ", " << expected.z << ", "
                                       << expected.w << ")";
}

}  // namespace eng::testing
