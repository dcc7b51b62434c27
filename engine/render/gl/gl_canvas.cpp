/*
 * Turns the frame's canvas list into triangles and paints them over whatever the target already
 * holds, in list order. Draw walks the list, AddQuad and AddRect append vertices to one CPU-side
 * vector, and Flush uploads that vector and draws it as a batch. While a batch grows, batchHolds_
 * collects what it contains and so picks the program Flush uses. Init must succeed before Draw;
 * SetFont may come at any time, since the atlas is uploaded by the next Draw that has something to
 * paint.
 */
#include "engine/render/gl/gl_canvas.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/render/canvas_draw_list.h"
#include "engine/render/gl/gl_resource_cache.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/texture.h"

namespace eng::gl {
namespace {
// The kind travels in each vertex, so images, glyphs and plain quads can share one batch.
constexpr float kKindImage = 0, kKindGlyph = 1, kKindPlain = 2;
}

CanvasPainter::~CanvasPainter() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (glyphTexture_) glDeleteTextures(1, &glyphTexture_);
}

std::string CanvasPainter::Init() {
  // The loop index is the bit set itself, so Flush can index programs_ with batchHolds_ directly.
  // For example 5 is images plus radial: IMAGES 1, GLYPHS 0, RADIAL 1.
  for (unsigned holds = 0; holds < std::size(programs_); ++holds) {
    const std::string prelude = std::string("#version 330 core\n#define IMAGES ") +
                                (holds & kHoldsImages ? "1" : "0") + "\n#define GLYPHS " +
                                (holds & kHoldsGlyphs ? "1" : "0") + "\n#define RADIAL " +
                                (holds & kHoldsRadial ? "1" : "0") + "\n";
    Program& p = programs_[holds];
    if (std::string error = p.program.Build("canvas", kCanvasVertex, kCanvasFragment, prelude.c_str());
        !error.empty())
      return error;
    p.uScreen = p.program.Uniform("uScreenSize");
    // glUniform1i writes to the current program, so Use comes first. Units 0 and 1 must match the
    // bindings made in Flush.
    p.program.Use();
    glUniform1i(p.program.Uniform("uImage"), 0);
    glUniform1i(p.program.Uniform("uGlyphs"), 1);
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glGenTextures(1, &glyphTexture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    const GLint n = i < 2 ? 2 : 4;
    // Two vec2 then three vec4 give byte offsets 0, 8, 16, 32 and 48 in a 64-byte vertex. This
    // mirrors the field order of Vertex, where the unused float keeps the last vec4 aligned to the
    // pattern.
    const size_t offset = i == 0 ? 0 : i == 1 ? 8 : 16 * (i - 1);
    glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  }
  glBindVertexArray(0);
  return {};
}

void CanvasPainter::SetFont(std::shared_ptr<const Font> font) {
  font_ = std::move(font);
  glyphsUploaded_ = false;
}

// Appends one rectangle. The l values are positions within the whole, uncropped quad (0..1), so
// they can differ from the texture coordinates; everything else is copied from common.
void CanvasPainter::AddRect(float x, float y, float w, float h, float u0, float v0, float u1,
                            float v1, const Vertex& common, float l0x, float l0y, float l1x,
                            float l1y) {
  Vertex c[4];
  const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  const float lx[4] = {l0x, l1x, l1x, l0x}, ly[4] = {l0y, l0y, l1y, l1y};
  for (int k = 0; k < 4; ++k) {
    c[k] = common;
    c[k].x = xs[k];
    c[k].y = ys[k];
    c[k].u = us[k];
    c[k].v = vs[k];
    c[k].localX = lx[k];
    c[k].localY = ly[k];
  }
  // There is no index buffer, so corners 0 and 2 are repeated to make two triangles.
  for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back(c[k]);
}

// Works in place up to the end of vertices_, so it must run before anything else is appended. At
// 90 degrees a point one pixel right of the centre ends one pixel above it.
void CanvasPainter::Turn(size_t first, float cx, float cy, float degrees) {
  if (degrees == 0) return;
  const float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
  for (size_t i = first; i < vertices_.size(); ++i) {
    const float dx = vertices_[i].x - cx, dy = vertices_[i].y - cy;
    vertices_[i].x = cx + dx * cs - dy * sn;
    vertices_[i].y = cy + dx * sn + dy * cs;
  }
}

void CanvasPainter::AddQuad(const CanvasQuad& q) {
  if (q.rect.width <= 0 || q.rect.height <= 0 || q.color.a <= 0) return;
  const float amount = std::clamp(q.fillAmount, 0.f, 1.f);
  // Without a fill mode fillAmount is ignored, so only filled quads can vanish here.
  if (q.fill != FillMode::None && amount <= 0) return;
  Vertex common{};
  common.r = q.color.r;
  common.g = q.color.g;
  common.b = q.color.b;
  common.a = q.color.a;
  common.kind = q.texture ? kKindImage : kKindPlain;

  float x = q.rect.x, y = q.rect.y, w = q.rect.width, h = q.rect.height;
  float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.width, v1 = q.uv.y + q.uv.height;
  float l0x = 0, l0y = 0, l1x = 1, l1y = 1;
  // Linear fills crop the quad itself; radial ones are cut per pixel.
  if (q.fill == FillMode::Horizontal) {
    // Origin 1 keeps the far end. With x 10, width 200 and amount 0.25, cut is 0.75: x becomes
    // 160, the width 50, and u starts three quarters along, so the image is cropped, not squeezed.
    const float cut = 1 - amount;
    if (q.fillOrigin == 1) {
      x += w * cut;
      u0 += (u1 - u0) * cut;
      l0x = cut;
    } else {
      u1 = u0 + (u1 - u0) * amount;
      l1x = amount;
    }
    // Shrunk last, because the shift of x above needs the full width.
    w *= amount;
  } else if (q.fill == FillMode::Vertical) {
    const float cut = 1 - amount;
    if (q.fillOrigin == 1) {
      y += h * cut;
      v0 += (v1 - v0) * cut;
      l0y = cut;
    } else {
      v1 = v0 + (v1 - v0) * amount;
      l1y = amount;
    }
    // A full radial fill skips this branch and draws as an ordinary quad, without asking for the
    // radial program.
    h *= amount;
  } else if (q.fill == FillMode::Radial360 && amount < 1) {
    common.radial = 1;
    batchHolds_ |= kHoldsRadial;
    common.fillAmount = amount;
    common.fillOrigin = static_cast<float>(std::clamp(q.fillOrigin, 0, 3));
    common.fillClockwise = q.fillClockwise ? 1.f : 0.f;
  }
  if (q.texture) batchHolds_ |= kHoldsImages;
  // Taken before the append, so Turn moves this quad alone.
  const size_t first = vertices_.size();
  AddRect(x, y, w, h, u0, v0, u1, v1, common, l0x, l0y, l1x, l1y);
  // About the whole rectangle's centre, so a linear fill turns with it.
  Turn(first, q.rect.x + q.rect.width / 2, q.rect.y + q.rect.height / 2, q.rotation);
}

void CanvasPainter::Flush(int& calls) {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  // The store never shrinks. Respecifying it with null lets the driver detach the old contents,
  // which an earlier batch may still be reading.
  capacity_ = std::max(capacity_, bytes);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  // Bound again for every batch: uploading a sprite seen for the first time
  // binds it on whichever unit is active, which may be the glyphs' unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glyphTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchImage_);
  const Program& p = programs_[batchHolds_];
  p.program.Use();
  glUniform2f(p.uScreen, screen_[0], screen_[1]);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  // batchImage_ keeps its old value; batchHasImage_ says whether it counts.
  vertices_.clear();
  batchHasImage_ = false;
  batchHolds_ = 0;
  ++calls;
}

int CanvasPainter::Draw(const CanvasDrawList& list, int width, int height,
                        GlTextureCache& textures, uint64_t frame) {
  if (list.empty()) return 0;
  if (font_ && !glyphsUploaded_) {
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    // Atlas rows are packed bytes. The default alignment of 4 would misread a width such as 510,
    // taking each row to be 512 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->atlasWidth(), font_->atlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font_->atlasPixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glyphsUploaded_ = true;
  }
  screen_[0] = static_cast<float>(width);
  screen_[1] = static_cast<float>(height);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glyphTexture_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: half-transparent paint over
  // alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  int calls = 0;
  batchImage_ = 0;
  batchHasImage_ = false;
  batchHolds_ = 0;
  for (const CanvasDrawList::Entry& e : list.order) {
    if (e.kind == CanvasDrawList::Kind::Quad) {
      if (e.index >= list.quads.size()) continue;
      const CanvasQuad& q = list.quads[e.index];
      if (q.texture) {
        const GLuint id = textures.Get(*q.texture, frame);
        // Must run before batchImage_ changes, since Flush binds it. Untextured quads and text
        // never force a flush: image A, text, image A is one call, and a following image B starts
        // a second.
        if (batchHasImage_ && id != batchImage_) Flush(calls);
        batchImage_ = id;
        batchHasImage_ = true;
      }
      AddQuad(q);
    } else {
      if (e.index >= list.texts.size() || !font_) continue;
      const CanvasText& t = list.texts[e.index];
      if (t.color.a <= 0) continue;
      // LayoutText appends, so the previous text's glyphs must go first.
      glyphs_.clear();
      font_->LayoutText(t, glyphs_);
      Vertex common{};
      common.r = t.color.r;
      common.g = t.color.g;
      common.b = t.color.b;
      common.a = t.color.a;
      common.kind = kKindGlyph;
      if (!glyphs_.empty()) batchHolds_ |= kHoldsGlyphs;
      for (const GlyphQuad& g : glyphs_) {
        // A negative uv height needs no special case: the sum simply puts the second v below the
        // first.
        AddRect(g.rect.x, g.rect.y, g.rect.width, g.rect.height, g.uv.x, g.uv.y,
                g.uv.x + g.uv.width, g.uv.y + g.uv.height, common, 0, 0, 1, 1);
      }
    }
  }
  // Draws the last batch; does nothing if no vertices are pending.
  Flush(calls);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  return calls;
}

}  // namespace eng::gl
