/*
 * Builds 4x4 transform, camera and projection matrices and multiplies, transposes and inverts
 * them. at(row, column) addresses an element and vectors are columns, so translation sits in
 * column 3 and the right-hand factor of a product acts first. Every operation fills a fresh result
 * and leaves its operands unchanged.
 */
#include "engine/math/matrix.h"

#include "engine/math/mathf.h"
#include "engine/math/trig.h"

namespace eng {

// Each of the first three columns is a rotated axis times its scale, so a point is scaled, then
// rotated, then moved by t.
Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  Vec3 right = r * Vec3::right() * s.x;
  Vec3 up = r * Vec3::up() * s.y;
  Vec3 forward = r * Vec3::forward() * s.z;
  Mat4 out;
  Vec3 cols[4] = {right, up, forward, t};
  for (int c = 0; c < 4; ++c) {
    out.at(0, c) = cols[c].x;
    out.at(1, c) = cols[c].y;
    out.at(2, c) = cols[c].z;
    out.at(3, c) = c == 3 ? 1.0f : 0.0f;
  }
  return out;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
  float f = 1.0f / Tan(fovYDeg * kDeg2Rad * 0.5f);
  Mat4 out;
  out.at(0, 0) = f / aspect;
  out.at(1, 1) = f;
  // Camera space looks down +z, so clip w is +z and near/far map to -1/+1.
  out.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
  // With near 1 and far 3 the depth row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3
  // = 1.
  out.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
  out.at(3, 2) = 1.0f;
  out.at(3, 3) = 0.0f;
  return out;
}

// Maps the box to -1..1 on each axis; left 0 and right 10 give x * 0.2 - 1. The elements not
// written here, including the 1 at (3, 3) that keeps w at 1, must come from Mat4's default.
Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
  Mat4 out;
  out.at(0, 0) = 2.0f / (right - left);
  out.at(1, 1) = 2.0f / (top - bottom);
  out.at(2, 2) = 2.0f / (farZ - nearZ);
  out.at(0, 3) = -(right + left) / (right - left);
  out.at(1, 3) = -(top + bottom) / (top - bottom);
  out.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
  return out;
}

Mat4 Mat4::View(Vec3 eye, Quat rotation) {
  // Inverse of the camera's rigid transform: transposed rotation, then the
  // eye moved back to the origin.
  Quat inv = rotation.normalized().inverse();
  Mat4 out = TRS(Vec3::zero(), inv, Vec3::one());
  // The move is applied after the rotation, so -eye has to be rotated too; the eye itself then
  // lands on the origin.
  Vec3 t = inv * -eye;
  out.at(0, 3) = t.x;
  out.at(1, 3) = t.y;
  out.at(2, 3) = t.z;
  return out;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
  // A point in the camera's own plane gets w = 0 from Perspective; it is returned undivided.
  if (r.w == 0.0f) return {r.x, r.y, r.z};
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Uses the upper 3x3 only: translation has no effect, but scale still changes the length.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::transpose() const {
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.at(r, c) = at(c, r);
  return out;
}

Mat4 Mat4::inverse() const {
  // Cofactors from the 2x2 minors of the top and bottom row pairs; double
  // keeps the cancellation error of near-singular camera matrices small.
  auto a = [this](int r, int c) { return static_cast<double>(at(r, c)); };
  double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  // Each minor of rows 0 and 1 pairs with the one of rows 2 and 3 over the other two columns, such
  // as s0 (columns 0, 1) with c5 (columns 2, 3).
  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  Mat4 out;
  // No usable inverse, as after a zero scale in TRS: the result is all zeros, which callers can
  // test for.
  if (det == 0.0 || !std::isfinite(det)) {
    for (float& v : out.m) v = 0.0f;
    return out;
  }
  double inv = 1.0 / det;
  // The cofactors are already laid out transposed, so dividing by the determinant is all that
  // remains.
  double b[4][4] = {
      {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
       a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
      {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
       -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
      {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
       a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
      {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
       -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0},
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.at(r, c) = static_cast<float>(b[r][c] * inv);
  return out;
}

// The product applies b first, then a.
Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.at(r, k) * b.at(k, c);
      out.at(r, c) = sum;
    }
  }
  return out;
}

// Leaves w undivided; MultiplyPoint does that division.
Vec4 operator*(const Mat4& a, Vec4 v) {
  return {a.at(0, 0) * v.x + a.at(0, 1) * v.y + a.at(0, 2) * v.z + a.at(0, 3) * v.w,
          a.at(1, 0) * v.x + a.at(1, 1) * v.y + a.at(1, 2) * v.z + a.at(1, 3) * v.w,
          a.at(2, 0) * v.x + a.at(2, 1) * v.y + a.at(2, 2) * v.z + a.at(2, 3) * v.w,
          a.at(3, 0) * v.x + a.at(3, 1) * v.y + a.at(3, 2) * v.z + a.at(3, 3) * v.w};
}

}  // namespace eng
