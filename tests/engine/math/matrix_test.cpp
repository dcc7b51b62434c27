/*
 * Checks 4x4 matrices by what they do to known points, and inverses by multiplying back to
 * identity. Simple transforms come first, then projections, and the view test joins the two in the
 * order projection * view. The conventions fixed here are column-major storage, the right-hand
 * factor acting first, a camera looking along +z and clip depth running from -1 to 1.
 */
#include "engine/math/matrix.h"

#include <gtest/gtest.h>

#include "tests/engine/math/near.h"

namespace eng {
namespace {

using eng::testing::Near;

::testing::AssertionResult NearIdentity(const Mat4& m, float tolerance = 1e-4f) {
  // Stops at the first element that is off and names its row and column, so the caller's
  // EXPECT_TRUE prints something useful.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float expected = r == c ? 1.0f : 0.0f;
      if (std::fabs(m.at(r, c) - expected) > tolerance) {
        return ::testing::AssertionFailure() << "element (" << r << "," << c << ") is " << m.at(r, c);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Matrix, TrsScalesThenRotatesThenTranslates) {
  Mat4 m = Mat4::TRS({10, 0, 0}, Quat::Euler(0, 90, 0), {2, 1, 1});
  // +x scaled by 2, turned to -z, then moved.
  EXPECT_TRUE(Near(m.MultiplyPoint({1, 0, 0}), {10, 0, -2}));
  // +z keeps its length under a scale of 1, turns to +x, and the move makes it 10 + 1 = 11.
  EXPECT_TRUE(Near(m.MultiplyPoint({0, 0, 1}), {11, 0, 0}));
  // A vector ignores the translation, so the same input gives 1 instead of 11.
  EXPECT_TRUE(Near(m.MultiplyVector({0, 0, 1}), {1, 0, 0}));
  // Column-major storage: the translation sits in the last four floats.
  EXPECT_FLOAT_EQ(m.m[12], 10);
  EXPECT_FLOAT_EQ(m.m[15], 1);
}

TEST(Matrix, InverseUndoesGeneralMatrices) {
  Mat4 trs = Mat4::TRS({1, -2, 3}, Quat::Euler(30, 60, -20), {2, 0.5f, 3});
  EXPECT_TRUE(NearIdentity(trs * trs.inverse()));
  EXPECT_TRUE(NearIdentity(trs.inverse() * trs));

  // A projection's last row is not (0, 0, 0, 1), so an inverse that assumed an affine matrix would
  // fail here.
  Mat4 projection = Mat4::Perspective(60, 1.5f, 0.3f, 100);
  EXPECT_TRUE(NearIdentity(projection * projection.inverse()));

  Mat4 general;
  const float values[16] = {2, 1, 0, 3, -1, 4, 2, 0, 0.5f, 0, 3, 1, 1, 2, -2, 5};
  // The values go in by storage order, so each group of four is a column.
  for (int i = 0; i < 16; ++i) general.m[i] = values[i];
  EXPECT_TRUE(NearIdentity(general * general.inverse()));
  EXPECT_TRUE(NearIdentity(general.inverse() * general));
}

TEST(Matrix, InverseOfASingularMatrixIsZero) {
  // A y scale of 0 makes the determinant 0. The inverse must then be all zeros, with no infinities
  // or NaN from the division.
  Mat4 flat = Mat4::TRS({1, 2, 3}, Quat::identity(), {1, 0, 1});
  for (float v : flat.inverse().m) EXPECT_EQ(v, 0.0f);
}

TEST(Matrix, TransposeAndProductOrder) {
  Mat4 a = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), Vec3::one());
  Mat4 t = a.transpose();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t.at(r, c), a.at(c, r));

  Mat4 move = Mat4::TRS({5, 0, 0}, Quat::identity(), Vec3::one());
  Mat4 turn = Mat4::TRS({}, Quat::Euler(0, 90, 0), Vec3::one());
  // (move * turn) turns first.
  EXPECT_TRUE(Near((move * turn).MultiplyPoint({0, 0, 1}), {6, 0, 0}));
  // Moving first gives (5, 0, 1). The turn then takes +x to -z and +z to +x, which gives (1, 0,
  // -5).
  EXPECT_TRUE(Near((turn * move).MultiplyPoint({0, 0, 1}), {1, 0, -5}));
  // With w = 0 the translation column is multiplied by zero, so a direction passes through
  // unmoved.
  Vec4 v = move * Vec4{0, 0, 1, 0};
  EXPECT_EQ(v, (Vec4{0, 0, 1, 0}));
}

TEST(Matrix, PerspectiveMapsTheFrustumToClipSpace) {
  float nearZ = 0.5f, farZ = 50;
  Mat4 p = Mat4::Perspective(90, 2, nearZ, farZ);
  // MultiplyPoint divides by w, so the near and far planes land on exactly -1 and 1.
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, nearZ}), {0, 0, -1}));
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, farZ}), {0, 0, 1}));
  // 90 degrees tall: at depth 10 the top edge is y = 10, the right edge x = 20.
  EXPECT_TRUE(Near(p.MultiplyPoint({20, 10, 10}), {1, 1, p.MultiplyPoint({0, 0, 10}).z}));
  // Clip w is the view depth, positive in front of the camera.
  EXPECT_FLOAT_EQ((p * Vec4{0, 0, 7, 1}).w, 7);
  EXPECT_LT((p * Vec4{0, 0, -7, 1}).w, 0);
}

TEST(Matrix, OrthoMapsTheBoxToClipSpace) {
  Mat4 o = Mat4::Ortho(-4, 4, -2, 2, 1, 11);
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 11}), {1, 1, 1}));
  // Depth is linear in an orthographic box: 6 lies midway between 1 and 11, hence 0.
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 6}), {0, 0, 0}));
}

TEST(Matrix, ViewThenPerspectivePutsWhatTheCameraFacesOnScreen) {
  // A camera east of the origin looking west (-x).
  Vec3 eye{10, 2, 0};
  Quat look = Quat::LookRotation(Vec3{-1, 0, 0});
  Mat4 view = Mat4::View(eye, look);
  EXPECT_TRUE(Near(view.MultiplyPoint({0, 2, 0}), {0, 0, 10}));
  EXPECT_TRUE(Near(view.MultiplyPoint(eye), Vec3::zero()));
  // The camera's right is world +z when it faces -x.
  EXPECT_TRUE(Near(view.MultiplyPoint({10, 2, 1}), {1, 0, 0}));
  // The view matrix is the inverse of the camera's own unscaled placement.
  EXPECT_TRUE(NearIdentity(view * Mat4::TRS(eye, look, Vec3::one())));

  Mat4 viewProjection = Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 100) * view;
  Vec3 ahead = viewProjection.MultiplyPoint({0, 2, 0});
  // Depth is left out because perspective makes it nonlinear; the next two checks bound it
  // instead.
  EXPECT_TRUE(Near(Vec3{ahead.x, ahead.y, 0}, Vec3::zero()));
  EXPECT_GT(ahead.z, -1);
  EXPECT_LT(ahead.z, 1);
  // Seen from the eye this point is 10 ahead, 1 up and 1 along world +z, which is the camera's
  // right.
  Vec3 aheadRightUp = viewProjection.MultiplyPoint({0, 3, 1});
  EXPECT_GT(aheadRightUp.x, 0);
  EXPECT_GT(aheadRightUp.y, 0);
  EXPECT_LT((viewProjection * Vec4{20, 2, 0, 1}).w, 0);  // behind the camera
}

}  // namespace
}  // namespace eng
