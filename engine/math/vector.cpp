/*
 * Length-safe vector operations built on the inline arithmetic of vector.h. Each division by a
 * length is guarded, so a vector with no usable direction gives a defined result instead of NaN.
 * Both Angle overloads go through AngleFromDot, and SignedAngle adds a direction to their result.
 */
#include "engine/math/vector.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/math/trig.h"

namespace eng {

Vec2 Vec2::normalized() const {
  // A NaN length fails the comparison too, so it also gives zero.
  float length = magnitude();
  return length > kEpsilon ? *this / length : Vec2{};
}

Vec3 Vec3::normalized() const {
  float length = magnitude();
  return length > kEpsilon ? *this / length : Vec3{};
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
  Vec2 delta = target - current;
  float distance = delta.magnitude();
  // The zero test matters when maxDistance is negative: without it, equal points would reach 0 / 0
  // below.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta * (maxDistance / distance);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 delta = target - current;
  float distance = delta.magnitude();
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta * (maxDistance / distance);
}

namespace {

float AngleFromDot(float dot, float sqrLengths) {
  // Below this the inputs carry no direction; zero beats NaN for game code.
  if (sqrLengths < 1e-15f) return 0.0f;
  // One root serves both lengths. Rounding can push the quotient just past 1, where Acos would
  // give NaN.
  float cosine = std::clamp(dot / std::sqrt(sqrLengths), -1.0f, 1.0f);
  return Acos(cosine) * kRad2Deg;
}

}  // namespace

float Angle(Vec2 a, Vec2 b) { return AngleFromDot(Dot(a, b), a.sqrMagnitude() * b.sqrMagnitude()); }
float Angle(Vec3 a, Vec3 b) { return AngleFromDot(Dot(a, b), a.sqrMagnitude() * b.sqrMagnitude()); }

float SignedAngle(Vec3 a, Vec3 b, Vec3 axis) {
  return Angle(a, b) * Sign(Dot(axis, Cross(a, b)));
}

// From (1, 0) to (0, 1) the cross term is 1, so the result is +90.
float SignedAngle(Vec2 a, Vec2 b) { return Angle(a, b) * Sign(a.x * b.y - a.y * b.x); }

Vec2 ClampMagnitude(Vec2 v, float maxLength) {
  float sqrLength = v.sqrMagnitude();
  // Comparing squares leaves the root to vectors that are too long: (3, 4) limited to 2 is scaled
  // by 2 / 5.
  if (sqrLength <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqrLength));
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  float sqrLength = v.sqrMagnitude();
  if (sqrLength <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqrLength));
}

Vec3 Project(Vec3 v, Vec3 onNormal) {
  float sqrLength = onNormal.sqrMagnitude();
  if (sqrLength < kEpsilon * kEpsilon) return Vec3{};
  // Dividing by the squared length lets onNormal have a length other than 1: (3, 4, 0) onto (2, 0,
  // 0) is scaled by 6 / 4, giving (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }

}  // namespace eng
