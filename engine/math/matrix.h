#pragma once
// 4x4 matrix, column-major (m[col * 4 + row]), as OpenGL expects.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // Left-handed perspective, depth -1..1 (OpenGL clip space), fov in degrees.
  static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  // Left-handed, depth -1..1, like Perspective.
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
  // View matrix of a camera at `eye` looking along +z of `rotation`: maps the
  // world into the left-handed camera space that Perspective expects.
  static Mat4 View(Vec3 eye, Quat rotation);

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Vec3 MultiplyPoint(Vec3 p) const;   // with perspective divide (skipped when w is 0)
  Vec3 MultiplyVector(Vec3 v) const;  // ignores translation
  // The zero matrix when this one is singular.
  Mat4 inverse() const;
  Mat4 transpose() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);

}  // namespace eng
