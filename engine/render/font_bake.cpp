// Baking the two kinds of font into coverage atlases.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/font.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include <stb/stb_easy_font.h>

namespace eng {
namespace {

// Covers the code points first to first + count - 1, so {32, 95} ends at 126. The order of the
// table also fixes the order of the packed results, which BakeTrueType walks the same way when it
// reads them back.
struct CodepointRange {
  int first, count;
};

// Latin (with the accents of Spanish, Portuguese, French, German, Turkish,
// Polish...), Greek, Cyrillic, and the common punctuation and currency signs.
constexpr std::array<CodepointRange, 6> kRanges = {{
    {32, 95},
    {160, 224},
    {880, 144},
    {1024, 96},
    {8208, 40},
    {8364, 1},
}};

}  // namespace

bool Font::BakeTrueType(const std::vector<uint8_t>& file) {
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, file.data(), offset)) return false;

  // Scales by the em square, so the pixelSize that callers pass is an em size. STBTT_POINT_SIZE
  // below asks the packer for the same scale, which keeps glyph boxes and line metrics in
  // agreement.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, bakeSize_);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(lineGap) * scale;

  int total = 0;
  for (const CodepointRange& r : kRanges) total += r.count;
  // Sized once for all 600 code points and not resized afterwards, because each range keeps a
  // pointer into it.
  std::vector<stbtt_packedchar> packed(static_cast<size_t>(total));
  std::vector<stbtt_pack_range> ranges;
  int at = 0;
  for (const CodepointRange& r : kRanges) {
    stbtt_pack_range pr{};
    pr.font_size = STBTT_POINT_SIZE(bakeSize_);
    pr.first_unicode_codepoint_in_range = r.first;
    pr.num_chars = r.count;
    pr.chardata_for_range = packed.data() + at;
    ranges.push_back(pr);
    at += r.count;
  }

  // Grow the atlas until everything fits.
  for (int size = 1024; size <= 4096; size *= 2) {
    // Each attempt at 1024, 2048 and 4096 starts from a blank atlas and packs everything again.
    atlas_.assign(static_cast<size_t>(size) * size, 0);
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows. The padding of 2 texels keeps linear filtering from
    // picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pc, atlas_.data(), size, size, 0, 2, nullptr)) return false;
    const int ok = stbtt_PackFontRanges(&pc, file.data(), 0, ranges.data(),
                                        static_cast<int>(ranges.size()));
    // Ends the context before the result is tested, so a failed attempt also releases its packing
    // memory.
    stbtt_PackEnd(&pc);
    if (!ok) continue;
    atlasWidth_ = atlasHeight_ = size;
    glyphs_.clear();
    at = 0;
    for (const CodepointRange& r : kRanges) {
      for (int i = 0; i < r.count; ++i, ++at) {
        const stbtt_packedchar& c = packed[static_cast<size_t>(at)];
        // Code points the font lacks come back as its empty "missing" glyph;
        // leaving them out lets layout substitute '?'.
        if (stbtt_FindGlyphIndex(&info, r.first + i) == 0) continue;
        glyphs_[static_cast<uint32_t>(r.first + i)] = {
            static_cast<float>(c.x0), static_cast<float>(c.y0), static_cast<float>(c.x1),
            static_cast<float>(c.y1), c.xoff, c.yoff, c.xadvance};
      }
    }
    return true;
  }
  return false;
}

void Font::BakeBuiltIn() {
  // stb_easy_font draws each character as a few axis-aligned bars on a grid
  // of 1-unit cells, 12 units per line, baseline near 8. Each unit becomes
  // kUnit atlas pixels.
  constexpr int kUnit = 4, kCellW = 10 * kUnit, kCellH = 12 * kUnit, kColumns = 16;
  constexpr float kBaseline = 8;
  builtIn_ = true;
  // At 4 texels per unit the em is 40, the ascent 32 and the descent -16, so a line is 48 texels
  // high, exactly one cell.
  bakeSize_ = 10 * kUnit;
  ascent_ = kBaseline * kUnit;
  descent_ = -(12 - kBaseline) * kUnit;
  lineGap_ = 0;
  atlasWidth_ = kColumns * kCellW;
  // Rounds the row count up: (95 + 15) / 16 = 6 rows, for an atlas of 640 by 288.
  atlasHeight_ = (95 + kColumns - 1) / kColumns * kCellH;
  atlas_.assign(static_cast<size_t>(atlasWidth_) * atlasHeight_, 0);
  glyphs_.clear();

  // A quad takes 64 bytes, four vertices of 16 bytes each, so this holds 64 quads for a single
  // character.
  std::array<char, 64 * 4 * 16> quads{};
  for (int c = 32; c < 127; ++c) {
    char text[2] = {static_cast<char>(c), 0};
    unsigned char white[4] = {255, 255, 255, 255};
    const int count = stb_easy_font_print(0, 0, text, white, quads.data(),
                                          static_cast<int>(quads.size()));
    // 'A' is 65, so its index is 33: column 1, row 2, with the cell's corner at (40, 96).
    const int cellX = (c - 32) % kColumns * kCellW, cellY = (c - 32) / kColumns * kCellH;
    for (int q = 0; q < count; ++q) {
      const float* v0 = reinterpret_cast<const float*>(&quads[static_cast<size_t>(q) * 64]);
      // Vertex 2 lies diagonally across from vertex 0, so these two give the bar's full extent.
      const float* v2 = reinterpret_cast<const float*>(&quads[static_cast<size_t>(q) * 64 + 32]);
      const int x0 = static_cast<int>(std::lround(v0[0] * kUnit)), y0 = static_cast<int>(std::lround(v0[1] * kUnit));
      const int x1 = static_cast<int>(std::lround(v2[0] * kUnit)), y1 = static_cast<int>(std::lround(v2[1] * kUnit));
      // Clipped to the cell so that a bar cannot spill into the neighbouring characters.
      for (int y = std::max(y0, 0); y < std::min(y1, kCellH); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, kCellW); ++x)
          atlas_[static_cast<size_t>(cellY + y) * atlasWidth_ + cellX + x] = 255;
    }
    const float advance = static_cast<float>(stb_easy_font_width(text) * kUnit);
    // The box is the whole cell, not just the inked part. A yoff of -ascent_ puts the cell's top
    // 32 texels above the baseline, which places row 8 of the grid on it.
    glyphs_[static_cast<uint32_t>(c)] = {static_cast<float>(cellX), static_cast<float>(cellY),
                                         static_cast<float>(cellX + kCellW),
                                         static_cast<float>(cellY + kCellH), 0, -ascent_, advance};
  }
}

}  // namespace eng
