// The 2D layer: fills, text with both fonts, particles.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "tests/gfx/gfx_fixture.h"

namespace eng::testing {
namespace {

class CanvasRenderTest : public GfxTest {
 protected:
  // Every picture starts from opaque black, so whatever light a probe finds was drawn by the test.
  static RenderList Empty() {
    RenderList list;
    list.camera.clearColor = {0, 0, 0, 1};
    return list;
  }
  // Reads the red channel alone and splits it at half brightness, which suits white quads on
  // black.
  bool Painted(int x, int y) const { return Pixel(x, y).r > 128; }
};

TEST_F(CanvasRenderTest, LinearAndRadialFillsCoverTheRightPart) {
  struct Case {
    const char* name;
    FillMode mode;
    float amount;
    int origin;
    bool clockwise;
    // Probes in a 100x100 quad: points expected painted and expected empty.
    std::vector<std::pair<int, int>> painted, empty;
  };
  // Points count from the bottom left. Origin 0 is the left or bottom edge, 1 the right edge in a
  // horizontal fill, and 2 the top in a radial one. A quarter clockwise from the top covers the
  // upper right quadrant, so (75, 75) is painted; half anticlockwise from the bottom sweeps up the
  // right side. The probes keep clear of the fill edges, so rounding there cannot decide a case.
  const Case cases[] = {
      {"left half", FillMode::Horizontal, 0.5f, 0, true, {{10, 50}, {45, 50}}, {{55, 50}, {90, 50}}},
      {"right quarter", FillMode::Horizontal, 0.25f, 1, true, {{90, 50}}, {{70, 50}, {10, 50}}},
      {"bottom third", FillMode::Vertical, 0.3f, 0, true, {{50, 10}}, {{50, 40}, {50, 90}}},
      {"top quarter clockwise", FillMode::Radial360, 0.25f, 2, true, {{75, 75}}, {{25, 75}, {25, 25}, {75, 25}}},
      {"bottom half anticlockwise", FillMode::Radial360, 0.5f, 0, false, {{75, 25}, {75, 75}}, {{25, 25}, {25, 75}}},
      {"empty", FillMode::Radial360, 0, 0, true, {}, {{50, 50}, {75, 75}}},
      {"full", FillMode::Radial360, 1, 0, true, {{5, 5}, {95, 95}, {5, 95}}, {}},
  };
  for (const Case& c : cases) {
    RenderList list = Empty();
    list.canvas.Add(CanvasQuad{.rect = {0, 0, 100, 100}, .color = Color::white(), .fill = c.mode,
                               .fillAmount = c.amount, .fillOrigin = c.origin,
                               .fillClockwise = c.clockwise});
    Draw(list, 100, 100);
    for (auto [x, y] : c.painted) EXPECT_TRUE(Painted(x, y)) << c.name << " at " << x << "," << y;
    for (auto [x, y] : c.empty) EXPECT_FALSE(Painted(x, y)) << c.name << " at " << x << "," << y;
  }
}

TEST_F(CanvasRenderTest, QuadsPaintInOrderWithTexturesAndUvRects) {
  // Left half red, right half blue; drawing only the right half of the uv rect.
  auto tex = std::make_shared<Texture>("split", 2, 1);
  tex->SetPixel(0, 0, Color::red());
  tex->SetPixel(1, 0, Color::blue());
  // Keeps the two texels from blending into each other, so that each probe reads a pure colour.
  tex->pointFilter = true;
  RenderList list = Empty();
  list.canvas.Add(CanvasQuad{.rect = {0, 0, 100, 100}, .color = Color::green()});
  // The uv rect starts at 0.5 and is 0.5 wide, so the quad sees only the blue texel: x = 25
  // samples u = 0.75. The next quad uses the full range, where x = 60 samples about 0.2 (red) and
  // x = 90 about 0.8 (blue). Both must cover the green quad added before them.
  list.canvas.Add(CanvasQuad{.rect = {0, 0, 50, 100}, .texture = tex.get(), .uv = {0.5f, 0, 0.5f, 1}});
  list.canvas.Add(CanvasQuad{.rect = {50, 0, 50, 100}, .texture = tex.get()});
  Draw(list, 100, 100);
  EXPECT_GT(Pixel(25, 50).b, 200);   // uv rect picked the blue texel
  EXPECT_GT(Pixel(60, 50).r, 200);   // full texture: red on its left...
  EXPECT_GT(Pixel(90, 50).b, 200);   // ...blue on its right
  // The untextured green quad goes into the same batch as the two textured ones.
  EXPECT_EQ(renderer_->stats().canvasDrawCalls, 1);  // one texture, one batch
}

TEST_F(CanvasRenderTest, TextDrawsWithTheTrueTypeAndTheBuiltInFont) {
  for (bool builtIn : {false, true}) {
    // Opened before the font loads, so that it catches the error about the missing file.
    LogCapture log;
    // A path that does not exist makes Load report an error and return the built-in font, so text
    // still draws.
    if (builtIn) renderer_->SetFont(Font::Load("/nonexistent/Title.ttf"));
    RenderList list = Empty();
    list.canvas.Add(CanvasText{.text = "Zombie Sweep 123", .pixelSize = 28,
                               .color = Color::white(), .rect = {10, 20, 300, 60},
                               .alignV = TextAlignV::Middle});
    Draw(list, 320, 100);
    // The limit is a low one that both fonts must pass, since their glyphs cover different numbers
    // of pixels. The check after it starts at row 85, 5 rows above the top of the text box at 80.
    const int ink = CountDiffering({0, 0, 0, 255}, 0, 0, 320, 100);
    EXPECT_GT(ink, 300) << (builtIn ? "built-in" : "TrueType");
    // Nothing outside the text's box.
    EXPECT_EQ(CountDiffering({0, 0, 0, 255}, 0, 85, 320, 100), 0);
    if (builtIn) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/Title.ttf"));
    }
  }
  // The renderer is shared by the whole suite, so later tests would otherwise draw with the
  // built-in font.
  renderer_->SetFont(Font::Shared(kDefaultFontPath));
}

TEST_F(CanvasRenderTest, ParticlesFaceTheCameraInOneCallPerBatch) {
  Material smoke("Smoke", ShaderKind::Particle);
  RenderList list = Empty();
  list.camera = LookAt({0, 5, -5}, {0, 0, 0});
  list.camera.clearColor = {0, 0, 0, 1};
  ParticleBatch batch{&smoke, {}};
  // Lays out 40 columns by 50 rows, 0.1 apart on the ground plane, reaching from -2 to 1.9 in x
  // and from -2.5 to 2.4 in z. The origin, whose pixel is read below, lies well inside.
  for (int i = 0; i < 2000; ++i)
    batch.particles.push_back({{static_cast<float>(i % 40) * 0.1f - 2, 0, static_cast<float>(i / 40) * 0.1f - 2.5f},
                               0.2f, {1, 0.5f, 0, 0.5f}, static_cast<float>(i)});
  list.particles.push_back(batch);
  Draw(list, 160, 120);
  EXPECT_EQ(renderer_->stats().particleDrawCalls, 1);
  EXPECT_EQ(renderer_->stats().particles, 2000);
  // Has to follow Draw, because the projection uses the context's size and Draw is what sets it to
  // 160 by 120.
  const Vec2 center = ToScreen(list.camera, {0, 0, 0});
  const Rgba p = Pixel(static_cast<int>(center.x), static_cast<int>(center.y));
  EXPECT_GT(p.r, 100);
  // The particles' colour has full red and no blue, so a clear lead of red tells them from a grey
  // or white result.
  EXPECT_GT(p.r, p.b + 50);
}

}  // namespace
}  // namespace eng::testing
