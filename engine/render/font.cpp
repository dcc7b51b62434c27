/*
 * Loads fonts, decodes UTF-8 and turns text into positioned glyph quads. Measuring and layout
 * share one path: BreakLines splits the string into byte ranges, Advance sums glyph widths over a
 * range, and both work from metrics at the bake size that are scaled to the requested pixel size.
 * A font has to be baked first, which each of the factory functions does before handing it out.
 * Screen y grows upwards here, while glyph offsets and atlas rows grow downwards.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/core/log.h"

namespace eng {
namespace {

// Line ranges are rebuilt for every text every frame; reusing one buffer per
// thread keeps layout free of allocations once warmed up.
std::vector<std::pair<size_t, size_t>>& LineScratch() {
  // Each call on a thread empties and returns the same buffer, so a caller must finish with its
  // lines before anything else on that thread asks for them.
  thread_local std::vector<std::pair<size_t, size_t>> lines;
  lines.clear();
  return lines;
}

}  // namespace

// Needs pos < s.size(). At least one byte is consumed on each call, so loops over a string always
// end. The bytes C3 A9 give 3 from the lead byte, then (3 << 6) | 0x29 = 0xE9.
uint32_t NextCodepoint(std::string_view s, size_t& pos) {
  constexpr uint32_t kInvalid = 0xFFFD;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t b0 = byte(pos++);
  if (b0 < 0x80) return b0;
  int extra = 0;
  uint32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return kInvalid;
  }
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so the next call starts decoding at it and a truncated
    // sequence does not swallow the character after it.
    if (pos >= s.size() || (byte(pos) & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (byte(pos++) & 0x3F);
  }
  return cp;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::shared_ptr<Font> font(new Font());
  font->path_ = path;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file;
  if (in) file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (file.empty()) {
    Log::Error("Font \"" + path + "\" could not be read; using the built-in font");
  } else if (!font->BakeTrueType(file)) {
    Log::Error("Font \"" + path + "\" is not a usable TrueType font; using the built-in font");
  } else {
    return font;
  }
  // Replaces the metrics, atlas and glyphs that a failed TrueType bake may have partly filled in.
  // path_ keeps the requested name.
  font->BakeBuiltIn();
  return font;
}

std::shared_ptr<Font> Font::Shared(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<Font>> cache;
  // Held during the load as well, so two threads asking for the same path cannot both bake it. The
  // cache holds weak pointers: an expired entry is loaded again, while a fallback font stays
  // shared under its path as long as someone holds it.
  std::lock_guard lock(mutex);
  if (auto found = cache[path].lock()) return found;
  auto font = Load(path);
  cache[path] = font;
  return font;
}

std::shared_ptr<Font> Font::BuiltIn() {
  std::shared_ptr<Font> font(new Font());
  font->path_ = "(built-in)";
  font->BakeBuiltIn();
  return font;
}

// Null only when the font lacks both the code point and '?'.
const Font::Glyph* Font::Find(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return &it->second;
  it = glyphs_.find('?');
  return it != glyphs_.end() ? &it->second : nullptr;
}

float Font::LineHeight(float pixelSize) const {
  // descent_ is negative, so subtracting it adds the depth below the baseline. The built-in font
  // at 20 pixels gives (32 + 16 + 0) * 20 / 40 = 24.
  return (ascent_ - descent_ + lineGap_) * pixelSize / bakeSize_;
}

// The result is in atlas pixels at the bake size; callers multiply it by their scale.
float Font::Advance(std::string_view s, size_t begin, size_t end) const {
  float width = 0;
  for (size_t pos = begin; pos < end;) {
    const uint32_t cp = NextCodepoint(s, pos);
    if (const Glyph* g = Find(cp)) width += g->advance;
  }
  return width;
}

void Font::BreakLines(std::string_view s, float scale, float wrapWidth,
                      std::vector<std::pair<size_t, size_t>>& lines) const {
  size_t lineStart = 0;
  // The <= lets a trailing newline produce a last empty line: "a\n" gives the ranges (0,1) and
  // (2,2).
  while (lineStart <= s.size()) {
    size_t lineEnd = s.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = s.size();
    if (wrapWidth <= 0) {
      lines.emplace_back(lineStart, lineEnd);
    } else {
      // Greedy: take words while they fit; a single word wider than the box
      // gets a line of its own rather than being cut.
      size_t start = lineStart;
      while (true) {
        size_t end = start, lastFit = start;
        while (end < lineEnd) {
          // Searching from end + 1 steps over the space that ended the previous word. If "aa bb
          // cc" has room for five characters, the ends tried are 2, 5 and 8; 8 is too wide, so the
          // line is (0,5) and the next starts at 6.
          size_t wordEnd = s.find(' ', end + 1);
          if (wordEnd == std::string_view::npos || wordEnd > lineEnd) wordEnd = lineEnd;
          // lastFit > start holds once a word has been taken, so the first word is accepted at any
          // width and the loop always moves on.
          if (Advance(s, start, wordEnd) * scale > wrapWidth && lastFit > start) break;
          lastFit = end = wordEnd;
        }
        lines.emplace_back(start, lastFit);
        if (lastFit >= lineEnd) break;
        start = lastFit + 1;  // drop the space at the break
      }
    }
    lineStart = lineEnd + 1;
  }
}

Vec2 Font::MeasureText(std::string_view utf8, float pixelSize, float wrapWidth) const {
  if (utf8.empty() || pixelSize <= 0) return {};
  const float scale = pixelSize / bakeSize_;
  std::vector<std::pair<size_t, size_t>>& lines = LineScratch();
  BreakLines(utf8, scale, wrapWidth, lines);
  float width = 0;
  for (auto [b, e] : lines) width = std::max(width, Advance(utf8, b, e) * scale);
  return {width, LineHeight(pixelSize) * static_cast<float>(lines.size())};
}

void Font::LayoutText(const CanvasText& text, std::vector<GlyphQuad>& out) const {
  if (text.text.empty() || text.pixelSize <= 0 || atlasWidth_ <= 0) return;
  const std::string_view s = text.text;
  const float scale = text.pixelSize / bakeSize_;
  std::vector<std::pair<size_t, size_t>>& lines = LineScratch();
  BreakLines(s, scale, text.wrap ? text.rect.width : 0, lines);

  const float lineHeight = LineHeight(text.pixelSize);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const PixelRect& r = text.rect;
  float top = r.y + r.height;
  // Centres the block: with a height of 100 and a block of 40, top is 70 above r.y, leaving 30
  // free on both sides.
  if (text.alignV == TextAlignV::Middle) top = r.y + (r.height + blockHeight) / 2;
  if (text.alignV == TextAlignV::Bottom) top = r.y + blockHeight;
  float baseline = top - ascent_ * scale;

  const float invW = 1.f / static_cast<float>(atlasWidth_);
  const float invH = 1.f / static_cast<float>(atlasHeight_);
  for (auto [begin, end] : lines) {
    const float width = Advance(s, begin, end) * scale;
    float pen = r.x;
    if (text.alignH == TextAlignH::Center) pen = r.x + (r.width - width) / 2;
    if (text.alignH == TextAlignH::Right) pen = r.x + r.width - width;
    for (size_t pos = begin; pos < end;) {
      const Glyph* g = Find(NextCodepoint(s, pos));
      if (!g) continue;
      const float w = (g->x1 - g->x0) * scale, h = (g->y1 - g->y0) * scale;
      // Glyphs with an empty box add no quad but still move the pen.
      if (w > 0 && h > 0) {
        // yoff is measured downwards from the baseline, so a negative value puts the glyph's top
        // above it.
        const float glyphTop = baseline - g->yoff * scale;
        // Atlas rows run downwards, so the bottom of the quad takes y1.
        out.push_back({{pen + g->xoff * scale, glyphTop - h, w, h},
                       {g->x0 * invW, g->y1 * invH, (g->x1 - g->x0) * invW,
                        (g->y0 - g->y1) * invH}});
      }
      pen += g->advance * scale;
    }
    baseline -= lineHeight;
  }
}

}  // namespace eng
