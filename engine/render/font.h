#pragma once
// A font baked into a coverage atlas, with the text layout the canvas uses.
// Needs no GL, so the UI can measure text in headless runs; the GL backend
// uploads the atlas and draws the quads that LayoutText produces.
//
// A font that fails to load logs an error naming the file and becomes the
// built-in bitmap font (ASCII only), so text is never simply missing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/canvas_draw_list.h"

namespace eng {

// One glyph placed on screen: where (pixels, bottom-left origin) and which
// part of the atlas (0..1; v may run downwards, so uv.height can be negative).
struct GlyphQuad {
  PixelRect rect;
  PixelRect uv;
};

class Font {
 public:
  // Loads a TrueType file; never null (falls back to the built-in font).
  static std::shared_ptr<Font> Load(const std::string& path);
  // One loaded copy per path for as long as someone holds it.
  static std::shared_ptr<Font> Shared(const std::string& path);
  static std::shared_ptr<Font> BuiltIn();

  const std::string& path() const { return path_; }
  bool isBuiltIn() const { return builtIn_; }

  // Coverage, one byte per texel, row 0 first (that row is v = 0).
  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  const std::vector<uint8_t>& atlasPixels() const { return atlas_; }

  // Distance between baselines for text of `pixelSize`.
  float LineHeight(float pixelSize) const;
  // Width of the widest line and total height; wrapWidth > 0 breaks between words.
  Vec2 MeasureText(std::string_view utf8, float pixelSize, float wrapWidth = 0) const;
  // Appends one quad per visible glyph of `text` laid out in its rect.
  void LayoutText(const CanvasText& text, std::vector<GlyphQuad>& out) const;

  // Glyph metrics at the bake size, in atlas pixels, y growing downwards.
  struct Glyph {
    float x0, y0, x1, y1;  // box in the atlas
    float xoff, yoff;      // box top-left relative to the pen on the baseline
    float advance;
  };

 private:
  Font() = default;
  bool BakeTrueType(const std::vector<uint8_t>& file);
  void BakeBuiltIn();
  const Glyph* Find(uint32_t codepoint) const;
  float Advance(std::string_view utf8, size_t begin, size_t end) const;
  // Byte ranges [begin, end) of each line after breaking and wrapping.
  void BreakLines(std::string_view utf8, float scale, float wrapWidth,
                  std::vector<std::pair<size_t, size_t>>& lines) const;

  std::string path_;
  bool builtIn_ = false;
  float bakeSize_ = 40;  // em size in pixels the atlas was made at
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // at bake size; descent is negative
  int atlasWidth_ = 0, atlasHeight_ = 0;
  std::vector<uint8_t> atlas_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
};

// Decodes one code point at `pos` and advances it; invalid bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view utf8, size_t& pos);

}  // namespace eng
