/*
 * Draws render lists into an offscreen OpenGL context and reads the pixels back for the tests to
 * examine. The context and renderer are static, made once for a suite and shared by its tests; if
 * either fails, the stored reason makes each test skip. Draw refills `pixels_`, which Pixel and
 * CountDiffering read, so it has to run before them.
 */
#include "tests/gfx/gfx_fixture.h"

#include <epoxy/gl.h>

#include <cstdlib>

namespace eng::testing {

OffscreenContext* GfxTest::context_ = nullptr;
GlRenderer* GfxTest::renderer_ = nullptr;
std::string GfxTest::skipReason_;

void GfxTest::SetUpTestSuite() {
  context_ = new OffscreenContext();
  skipReason_ = context_->Create(160, 120);
  // Leaves `renderer_` null, which is harmless to teardown because deleting null does nothing.
  if (!skipReason_.empty()) return;
  renderer_ = new GlRenderer();
  if (!renderer_->Init()) skipReason_ = renderer_->error();
}

void GfxTest::TearDownTestSuite() {
  // Freeing OpenGL objects acts on the current context, so this one is made current before the
  // renderer goes.
  if (context_ && context_->valid()) context_->MakeCurrent();
  delete renderer_;  // while its context is still alive
  delete context_;
  renderer_ = nullptr;
  context_ = nullptr;
}

void GfxTest::SetUp() {
  if (!skipReason_.empty()) GTEST_SKIP() << "no offscreen OpenGL: " << skipReason_;
  context_->MakeCurrent();
}

void GfxTest::Draw(const RenderList& list, int width, int height) {
  // A width or height of zero or less keeps the present size.
  if (width > 0 && height > 0 && (width != context_->width() || height != context_->height()))
    context_->Resize(width, height);
  renderer_->Render(list, context_->width(), context_->height());
  pixels_ = context_->ReadPixels();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

Rgba GfxTest::Pixel(int x, int y) const {
  const int w = context_->width(), h = context_->height();
  if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1, -1};
  // The buffer holds the top row first while y counts up from the bottom, so with a height of 100,
  // y = 0 reads row 99.
  const uint8_t* p = &pixels_[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Vec2 GfxTest::ToScreen(const RenderCamera& camera, Vec3 world) const {
  const float aspect = static_cast<float>(context_->width()) / static_cast<float>(context_->height());
  const Mat4 viewProj = Mat4::Perspective(camera.fieldOfView, aspect, camera.nearClip, camera.farClip) *
                        Mat4::View(camera.position, camera.rotation);
  const Vec3 ndc = viewProj.MultiplyPoint(world);
  // Maps -1..1 to the picture's size: at a width of 160, 0 lands on 80.
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(context_->width()),
          (ndc.y * 0.5f + 0.5f) * static_cast<float>(context_->height())};
}

int GfxTest::CountDiffering(Rgba bg, int x0, int y0, int x1, int y1, int tolerance) const {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgba p = Pixel(x, y);
      // Points outside the picture come back as -1 and are skipped, so the rectangle may overhang
      // the edges.
      if (p.r < 0) continue;
      if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > tolerance) ++n;
    }
  }
  return n;
}

RenderCamera GfxTest::LookAt(Vec3 eye, Vec3 target, float fov) {
  RenderCamera cam;
  cam.position = eye;
  cam.rotation = Quat::LookRotation(target - eye);
  cam.fieldOfView = fov;
  cam.nearClip = 0.1f;
  cam.farClip = 200;
  cam.clearColor = {0, 0, 0, 1};
  return cam;
}

}  // namespace eng::testing
