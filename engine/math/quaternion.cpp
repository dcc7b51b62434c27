#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/trig.h"

namespace eng {

namespace {

// Rotation of a right/up/forward basis (columns of a matrix) as a quaternion.
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
  // Pick the largest diagonal term to stay away from dividing by ~0.
  float trace = r.x + u.y + f.z;
  Quat q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.normalized();
}

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // -1e-6 + 360 rounds to 360 in float.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

}  // namespace

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  Vec3 n = axis.normalized();
  if (n == Vec3::zero()) return identity();
  float half = deg * kDeg2Rad * 0.5f;
  float s = Sin(half);
  return {n.x * s, n.y * s, n.z * s, Cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // z first, then x, then y: the rightmost factor acts first.
  return AngleAxis(yDeg, Vec3::up()) * AngleAxis(xDeg, Vec3::right()) *
         AngleAxis(zDeg, Vec3::forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f == Vec3::zero()) return identity();
  Vec3 r = Cross(up, f).normalized();
  if (r == Vec3::zero()) {
    // Up is parallel to forward (or zero): any roll will do, so take the
    // shortest turn from +z.
    return FromToRotation(Vec3::forward(), f);
  }
  Vec3 u = Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::Heading(Vec3 direction) {
  const float len = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  if (!(len > 0)) return identity();
  // Half the angle from its sine and cosine, x/len and z/len: (sin, 1 + cos)
  // points along the half angle, and so does (1 - cos, sin); the one that
  // adds, not cancels, keeps its digits whichever way the direction faces.
  float y, w;
  if (direction.z >= 0) {
    y = direction.x;
    w = len + direction.z;
  } else {
    y = len - direction.z;
    w = direction.x;
    if (w < 0) y = -y, w = -w;  // the same turn, with w kept at 0 or above as LookRotation has it
  }
  const float n = std::sqrt(y * y + w * w);
  return {0, y / n, 0, w / n};
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized();
  Vec3 b = to.normalized();
  if (a == Vec3::zero() || b == Vec3::zero()) return identity();
  float d = Dot(a, b);
  if (d < -1.0f + 1e-6f) {
    // Opposite directions: half a turn about any axis perpendicular to a.
    Vec3 axis = Cross(Vec3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Cross(Vec3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Cross(a, b);
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vec3 Quat::eulerAngles() const {
  Quat q = normalized();
  // Terms of the rotation matrix R = Ry * Rx * Rz that isolate each angle.
  float r12 = 2.0f * (q.y * q.z - q.w * q.x);
  float sinX = std::clamp(-r12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: y and z turn about the same axis, so put it all in y.
    ex = Asin(sinX);
    float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    ey = Atan2(-r20, r00);
    ez = 0.0f;
  } else {
    ex = Asin(sinX);
    float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    ey = Atan2(r02, r22);
    ez = Atan2(r10, r11);
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::normalized() const {
  float length = std::sqrt(Dot(*this, *this));
  if (length < kEpsilon) return identity();
  return {x / length, y / length, z / length, w / length};
}

Quat Quat::inverse() const {
  float sqrLength = Dot(*this, *this);
  if (sqrLength < kEpsilon * kEpsilon) return identity();
  return {-x / sqrLength, -y / sqrLength, -z / sqrLength, w / sqrLength};
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}

float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Angle(Quat a, Quat b) {
  float d = std::fabs(Dot(a.normalized(), b.normalized()));
  // Rounding leaves equal rotations a hair off 1; report them as 0.
  if (d > 1.0f - 1e-6f) return 0.0f;
  return 2.0f * Acos(d) * kRad2Deg;
}

Quat LerpUnclamped(Quat a, Quat b, float t) {
  // q and -q are the same rotation; flipping b takes the short way round.
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  Quat q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
         a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t};
  return q.normalized();
}

Quat Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  a = a.normalized();
  b = b.normalized();
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations: sin(theta) ~ 0, and a linear blend is exact enough.
  if (d > 0.9995f) return LerpUnclamped(a, b, t);
  float theta = Acos(std::min(d, 1.0f));
  float sinTheta = Sin(theta);
  float wa = Sin((1.0f - t) * theta) / sinTheta;
  float wb = Sin(t * theta) / sinTheta;
  Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  return q.normalized();
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace eng
