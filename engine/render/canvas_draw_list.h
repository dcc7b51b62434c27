#pragma once
// The 2D layer of one frame, in window pixels with the origin at the bottom
// left. Items draw in order, later ones on top. Widget logic fills it; the
// backend only paints it.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace eng {

class Texture;

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
};

enum class FillMode { None, Horizontal, Vertical, Radial360 };

struct CanvasQuad {
  PixelRect rect;
  Color color = Color::white();
  const Texture* texture = nullptr;  // null: plain colour
  PixelRect uv{0, 0, 1, 1};          // part of the texture, 0..1, v up from the bottom
  FillMode fill = FillMode::None;
  float fillAmount = 1;  // 0..1
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
  // 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only
  // Degrees, counter-clockwise about the rectangle's centre (an arrow that
  // points somewhere); 0 draws the rectangle upright.
  float rotation = 0;
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct CanvasText {
  std::string text;  // UTF-8; '\n' breaks lines
  float pixelSize = 24;  // line height of the font's em, in pixels
  Color color = Color::white();
  PixelRect rect;
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  // Break lines between words to fit rect.width; otherwise text may overflow.
  bool wrap = false;
};

struct CanvasDrawList {
  enum class Kind { Quad, Text };
  struct Entry {
    Kind kind;
    size_t index;  // into quads or texts
  };
  std::vector<CanvasQuad> quads;
  std::vector<CanvasText> texts;
  std::vector<Entry> order;  // painting order across both kinds

  void Add(const CanvasQuad& quad) {
    order.push_back({Kind::Quad, quads.size()});
    quads.push_back(quad);
  }
  void Add(const CanvasText& text) {
    order.push_back({Kind::Text, texts.size()});
    texts.push_back(text);
  }
  // Keeps capacity, so a list refilled every frame stops allocating.
  void Clear() {
    quads.clear();
    texts.clear();
    order.clear();
  }
  bool empty() const { return order.empty(); }
};

}  // namespace eng
