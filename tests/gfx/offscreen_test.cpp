// Context creation, odd sizes and PNG capture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "tests/gfx/gfx_fixture.h"

namespace eng::testing {
namespace {

class OffscreenTest : public GfxTest {};

// The list stores the addresses of both materials, so the caller's objects must outlive it. One
// frame mixes scene items, a particle, a canvas quad and a canvas text, so a single Draw takes in
// each kind of content.
RenderList FullFrame(Material& lit, Material& particle) {
  RenderList list;
  list.camera = {.position = {0, 3, -6}, .rotation = Quat::Euler(20, 0, 0)};
  list.items = {{&BuiltinMesh(PrimitiveMesh::Plane), &lit, Mat4::Identity(), true},
                {&BuiltinMesh(PrimitiveMesh::Capsule), &lit, Mat4::TRS({0, 1, 0}, {}, Vec3::one()), true}};
  list.particles.push_back({&particle, {{{0, 2, 0}, 1, Color::white(), 0}}});
  list.canvas.Add(CanvasQuad{.rect = {0, 0, 50, 50}, .fill = FillMode::Radial360, .fillAmount = 0.3f});
  list.canvas.Add(CanvasText{.text = "100", .rect = {0, 0, 80, 40}, .alignH = TextAlignH::Center});
  return list;
}

TEST_F(OffscreenTest, AnyViewportSizeDrawsWithoutFaults) {
  Material lit("Lit"), particle("P", ShaderKind::Particle);
  const RenderList list = FullFrame(lit, particle);
  // The same renderer takes these sizes in turn, so each pass also covers the change from the size
  // before, such as a 3-wide column to a 2-high row.
  for (auto [w, h] : {std::pair{1, 1}, {100, 100}, {3, 700}, {700, 2}, {540, 960}}) {
    Draw(list, w, h);
    ASSERT_EQ(context_->width(), w);
    ASSERT_EQ(pixels_.size(), static_cast<size_t>(w) * h * 4);
    EXPECT_GT(renderer_->stats().drawCalls, 0) << w << "x" << h;
  }
  // Sizes below one are clamped by both the context and the renderer.
  context_->Resize(0, -5);
  EXPECT_EQ(context_->width(), 1);
  renderer_->Render(list, 0, 0);
}

TEST_F(OffscreenTest, PngCaptureMatchesTheFramebuffer) {
  RenderList list;
  list.camera.clearColor = {1, 0, 0, 1};
  // Canvas y runs up from the bottom, so the quad fills image rows 4 to 7 and rows 0 to 3 stay
  // red. With unlike halves, a picture flipped vertically cannot pass.
  list.canvas.Add(CanvasQuad{.rect = {0, 0, 8, 4}, .color = Color::blue()});  // bottom rows
  Draw(list, 8, 8);
  const std::string path =
      (std::filesystem::temp_directory_path() / "zs_offscreen_capture.png").string();
  ASSERT_TRUE(context_->WritePng(path));
  auto tex = LoadTexture(path);
  ASSERT_FALSE(tex->isFallback);
  EXPECT_EQ(tex->pixels(), context_->ReadPixels());
  EXPECT_EQ(tex->GetPixel(0, 0), Color::red());   // top row
  EXPECT_EQ(tex->GetPixel(0, 7), Color::blue());  // bottom row
  std::filesystem::remove(path);
}

// A plain TEST with its own context, because Init has to run while none is current. Creating one
// first tells a machine without GL, which skips, from the case under test.
TEST(OffscreenContextTest, RendererWithoutAContextSaysWhatIsMissing) {
  OffscreenContext ctx;
  const std::string created = ctx.Create(4, 4);
  if (!created.empty()) GTEST_SKIP() << created;
  ctx.Destroy();  // leaves no context current
  GlRenderer renderer;
  EXPECT_FALSE(renderer.Init());
  EXPECT_NE(renderer.error().find("OpenGL 3.3"), std::string::npos) << renderer.error();
  renderer.Render(RenderList{}, 10, 10);  // a no-op, not a crash
  EXPECT_EQ(renderer.stats().drawCalls, 0);
}

}  // namespace
}  // namespace eng::testing
