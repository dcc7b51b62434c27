#pragma once
// Paints the canvas draw list over the 3D view: coloured and textured quads
// with their fills, and text laid out by the Font. Consecutive items share one
// draw call until the image texture changes, drawn by the program for what
// the batch holds.
#include "engine/render/gl/gl_api.h"

#include <memory>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/gl/gl_shader.h"

namespace eng {
struct CanvasDrawList;
struct CanvasQuad;
}  // namespace eng

namespace eng::gl {

class GlTextureCache;

class CanvasPainter {
 public:
  ~CanvasPainter();
  std::string Init();
  void SetFont(std::shared_ptr<const Font> font);
  const Font* font() const { return font_.get(); }
  // Returns the number of draw calls made.
  int Draw(const CanvasDrawList& list, int width, int height, GlTextureCache& textures,
           uint64_t frame);

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float localX, localY, kind, unused;
    float fillAmount, fillOrigin, fillClockwise, radial;
  };
  void AddQuad(const CanvasQuad& quad);
  void AddRect(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
               const Vertex& common, float l0x, float l0y, float l1x, float l1y);
  // Turns the vertices from `first` on by `degrees` counter-clockwise about (cx, cy).
  void Turn(size_t first, float cx, float cy, float degrees);
  void Flush(int& calls);

  // What a batch holds, as bits; each combination has its program.
  static constexpr unsigned kHoldsImages = 1, kHoldsGlyphs = 2, kHoldsRadial = 4;
  struct Program {
    ShaderProgram program;
    GLint uScreen = -1;
  };
  Program programs_[8];
  unsigned batchHolds_ = 0;
  float screen_[2] = {1, 1};
  GLuint vao_ = 0, buffer_ = 0, glyphTexture_ = 0;
  size_t capacity_ = 0;
  std::shared_ptr<const Font> font_;
  bool glyphsUploaded_ = false;
  std::vector<Vertex> vertices_;
  std::vector<GlyphQuad> glyphs_;
  GLuint batchImage_ = 0;
  bool batchHasImage_ = false;  // the pending vertices sample batchImage_
};

}  // namespace eng::gl
