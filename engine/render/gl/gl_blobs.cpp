/*
 * Expands each blob into a horizontal quad in world space and draws them all with one blended,
 * indexed call. Init must succeed before Draw, since it builds the program and records the vertex
 * layout in the vertex array. Vertices are rebuilt on every Draw, while the index buffer is kept
 * and only grows.
 */
#include "engine/render/gl/gl_blobs.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/gl_shader.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/render_list.h"

namespace eng::gl {

BlobPainter::~BlobPainter() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

std::string BlobPainter::Init() {
  // An empty string means success. On an error this returns before any buffer or vertex array has
  // been created.
  if (std::string error = program_.Build("blob", kBlobVertex, kBlobFragment); !error.empty())
    return error;
  uViewProj_ = program_.Uniform("uViewProj");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array remembers this binding, so Draw gets the index buffer back just by binding
  // vao_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  FloatAttribute(0, 3, stride, offsetof(Vertex, position));
  FloatAttribute(1, 2, stride, offsetof(Vertex, corner));
  FloatAttribute(2, 1, stride, offsetof(Vertex, darkness));
  glBindVertexArray(0);
  return {};
}

int BlobPainter::Draw(const std::vector<BlobShadow>& blobs, const glm::mat4& viewProj) {
  static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  scratch_.clear();
  for (const BlobShadow& b : blobs) {
    // Blobs without size or darkness would change no pixel; if none remain, no GL call is made.
    if (b.radius <= 0 || b.darkness <= 0) continue;
    for (const auto& c : kCorners)
      scratch_.push_back({{b.position.x + c[0] * b.radius, b.position.y, b.position.z + c[1] * b.radius},
                          {c[0], c[1]},
                          b.darkness});
  }
  if (scratch_.empty()) return 0;
  const size_t quads = scratch_.size() / 4;
  glBindVertexArray(vao_);
  // The index pattern does not depend on the blobs, so it is rebuilt only when there are more
  // quads than before. Quad 1 uses 4, 5, 6, 4, 6, 7. Growing at least twofold keeps rebuilds rare:
  // going from 10 to 11 quads makes room for 20.
  if (quads > indexQuads_) {
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    indices_.clear();
    for (uint32_t q = 0; q < indexQuads_; ++q) {
      const uint32_t v = q * 4;
      indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const size_t bytes = scratch_.size() * sizeof(Vertex);
  vertexCapacity_ = std::max(vertexCapacity_, bytes);
  // Passing null gives the buffer fresh storage, so the driver need not wait for a draw still
  // reading the old vertices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), scratch_.data());

  program_.Use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Blobs are tested against the scene but leave its depth alone, so overlapping discs blend
  // instead of hiding each other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Lifted towards the camera in depth, so a disc on the ground wins against
  // the ground it lies on without floating above it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.f, -4.f);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glBindVertexArray(0);
  return 1;
}

}  // namespace eng::gl
