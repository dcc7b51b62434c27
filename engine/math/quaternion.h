#pragma once
// Rotations. Angles are degrees; Euler angles apply z, then x, then y.
#include "engine/math/vector.h"

namespace eng {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quat&) const = default;

  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quat AngleAxis(float deg, Vec3 axis);
  // +z to forward, +y as near to up as possible. Identity for a zero forward.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat FromToRotation(Vec3 from, Vec3 to);
  // The turn about +y that takes +z to the level part of `direction` (its y
  // is ignored): what LookRotation gives a level forward, for whatever turns
  // upright every frame, without the basis LookRotation builds. Identity
  // when the direction has no level part.
  static Quat Heading(Vec3 direction);

  Vec3 eulerAngles() const;  // each in [0, 360)
  Quat normalized() const;
  Quat inverse() const;
};

// a * b rotates by b first, then by a.
Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);
float Dot(Quat a, Quat b);
// Angle between two rotations, 0..180 degrees.
float Angle(Quat a, Quat b);

// Interpolation takes the shortest path and returns a unit quaternion. Lerp
// and Slerp clamp the factor to 0..1.
Quat Lerp(Quat a, Quat b, float t);
Quat LerpUnclamped(Quat a, Quat b, float t);
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
// Turns from towards to by at most maxDegrees (a negative step turns away).
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace eng
