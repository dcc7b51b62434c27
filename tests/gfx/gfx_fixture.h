#pragma once
// One offscreen GL context and renderer shared by every test of a suite
// (creating contexts is the slow part), with helpers to read pixels back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math/matrix.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/render_list.h"

namespace eng::testing {

struct Rgba {
  int r, g, b, a;
};

class GfxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // Renders at the context's size (resizing it first when asked).
  void Draw(const RenderList& list, int width = 0, int height = 0);
  // x from the left, y from the bottom, like canvas coordinates.
  Rgba Pixel(int x, int y) const;
  // Where a world point lands on screen (pixels, bottom-left origin).
  Vec2 ToScreen(const RenderCamera& camera, Vec3 world) const;
  // Pixels in [x0, x1) x [y0, y1) that differ from `background` by more than `tolerance`.
  int CountDiffering(Rgba background, int x0, int y0, int x1, int y1, int tolerance = 24) const;

  static RenderCamera LookAt(Vec3 eye, Vec3 target, float fov = 60);

  static OffscreenContext* context_;
  static GlRenderer* renderer_;
  static std::string skipReason_;
  std::vector<uint8_t> pixels_;
};

}  // namespace eng::testing
