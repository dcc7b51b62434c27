/*
 * Checks how fonts load, measure and lay out text, and how UTF-8 is decoded. The fallback, atlas
 * and decoder tests need no installed font; those that depend on real glyph shapes take theirs
 * from DejaVu() and skip when the file is absent. Layout is judged by the quads LayoutText puts
 * out: their count gives the glyphs drawn, and their joint box from Extent() gives the place of
 * the text.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/render_settings.h"

namespace eng {
namespace {

// Looks for the file first, because Font::Load answers a missing one with the built-in font and an
// error, and the tests would then measure the wrong glyphs.
std::shared_ptr<Font> DejaVu() {
  if (!std::filesystem::exists(kDefaultFontPath)) return nullptr;
  return Font::Load(kDefaultFontPath);
}

// The bounding box of the quads LayoutText makes.
PixelRect Extent(const std::vector<GlyphQuad>& quads) {
  // Starts inside out so that the first quad sets all four edges. With no quads the box stays
  // inverted, with a width of -2e9, so check the count before calling.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const GlyphQuad& q : quads) {
    x0 = std::min(x0, q.rect.x);
    y0 = std::min(y0, q.rect.y);
    x1 = std::max(x1, q.rect.x + q.rect.width);
    y1 = std::max(y1, q.rect.y + q.rect.height);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(FontTest, MissingFontFallsBackToBuiltInWithAnError) {
  LogCapture log;
  auto font = Font::Load("/nonexistent/Fancy.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->isBuiltIn());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/Fancy.ttf"));
  std::vector<GlyphQuad> quads;
  font->LayoutText({.text = "Hi!", .pixelSize = 20, .rect = {0, 0, 200, 50}}, quads);
  EXPECT_EQ(quads.size(), 3u);
  EXPECT_GT(font->MeasureText("Hi!", 20).x, 0);
}

TEST(FontTest, BuiltInAtlasHasInk) {
  auto font = Font::BuiltIn();
  size_t ink = 0;
  for (uint8_t v : font->atlasPixels()) ink += v > 0;
  EXPECT_GT(ink, 500u);
}

TEST(FontTest, MeasureScalesWithSizeAndWraps) {
  auto font = DejaVu();
  if (!font) GTEST_SKIP() << kDefaultFontPath << " is not installed";
  EXPECT_FALSE(font->isBuiltIn());
  const Vec2 small = font->MeasureText("Zombie Sweep", 20);
  const Vec2 big = font->MeasureText("Zombie Sweep", 40);
  EXPECT_NEAR(big.x, small.x * 2, 1);
  EXPECT_NEAR(big.y, small.y * 2, 1);
  EXPECT_GT(font->MeasureText("WWW", 20).x, font->MeasureText("iii", 20).x);
  EXPECT_NEAR(font->MeasureText("a\nb", 20).y, font->LineHeight(20) * 2, 1e-3f);
  // The third argument caps the line width. The text must then break into more than one line,
  // hence the height above 1.5 lines, and may pass the cap by at most one pixel.
  const Vec2 wrapped = font->MeasureText("one two three four", 20, small.x * 0.6f);
  EXPECT_GT(wrapped.y, small.y * 1.5f);
  EXPECT_LE(wrapped.x, small.x * 0.6f + 1);
  EXPECT_EQ(font->MeasureText("", 20).x, 0);
}

TEST(FontTest, LayoutFollowsAlignment) {
  auto font = DejaVu();
  if (!font) GTEST_SKIP() << kDefaultFontPath << " is not installed";
  const PixelRect box{100, 200, 300, 100};
  struct Case {
    TextAlignH h;
    TextAlignV v;
  };
  for (Case c : {Case{TextAlignH::Left, TextAlignV::Top}, Case{TextAlignH::Center, TextAlignV::Middle},
                 Case{TextAlignH::Right, TextAlignV::Bottom}}) {
    std::vector<GlyphQuad> quads;
    font->LayoutText({.text = "Wave 3", .pixelSize = 30, .rect = box, .alignH = c.h, .alignV = c.v},
                     quads);
    ASSERT_EQ(quads.size(), 5u);  // the space draws nothing
    const PixelRect e = Extent(quads);
    const float slack = 6;
    if (c.h == TextAlignH::Left) {
      EXPECT_NEAR(e.x, box.x, slack);
    }
    if (c.h == TextAlignH::Center) {
      EXPECT_NEAR(e.x + e.width / 2, box.x + box.width / 2, slack);
    }
    if (c.h == TextAlignH::Right) {
      EXPECT_NEAR(e.x + e.width, box.x + box.width, slack);
    }
    // y grows upwards: the box spans 200 to 300, so Top brings the upper edge of the text near 300
    // and Bottom its lower edge near 200.
    if (c.v == TextAlignV::Top) {
      EXPECT_NEAR(e.y + e.height, box.y + box.height, 12);
    }
    if (c.v == TextAlignV::Middle) {
      EXPECT_NEAR(e.y + e.height / 2, box.y + box.height / 2, 8);
    }
    if (c.v == TextAlignV::Bottom) {
      EXPECT_NEAR(e.y, box.y, 12);
    }
  }
}

TEST(FontTest, Utf8AccentsHaveTheirOwnGlyphs) {
  auto font = DejaVu();
  if (!font) GTEST_SKIP() << kDefaultFontPath << " is not installed";
  std::vector<GlyphQuad> accent, plain, unknown;
  font->LayoutText({.text = "\xC3\xB1", .pixelSize = 30, .rect = {0, 0, 100, 100}}, accent);  // ñ
  font->LayoutText({.text = "n", .pixelSize = 30, .rect = {0, 0, 100, 100}}, plain);
  font->LayoutText({.text = "\xE4\xB8\x80", .pixelSize = 30, .rect = {0, 0, 100, 100}}, unknown);
  ASSERT_EQ(accent.size(), 1u);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_GT(accent[0].rect.height, plain[0].rect.height);  // the tilde sits above
  EXPECT_EQ(unknown.size(), 1u);  // drawn as '?' rather than vanishing
}

// Each valid sequence gives one code point: C3 B1 becomes F1, E2 82 AC becomes 20AC. The stray FF
// and the C3 cut off by the end of the string each give FFFD, and pos must still advance there or
// the loop would not end.
TEST(FontTest, DecodesUtf8AndRejectsBrokenBytes) {
  const std::string s = "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xC3";
  size_t pos = 0;
  std::vector<uint32_t> cps;
  while (pos < s.size()) cps.push_back(NextCodepoint(s, pos));
  EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xF1, 0x20AC, 0x1F600, 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace eng
