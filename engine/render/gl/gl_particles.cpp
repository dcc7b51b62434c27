/*
 * Expands particles into rotated quads on the CPU and draws each batch that has something to show
 * with one indexed call. The vertex stream is refilled for each such batch, while the index buffer
 * holds a fixed quad pattern that is rebuilt only when a batch needs more quads than before. Init
 * must succeed before Draw. Batches are drawn in the order given, without sorting.
 */
#include "engine/render/gl/gl_particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/gl_resource_cache.h"
#include "engine/render/gl/gl_shader.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/material.h"
#include "engine/render/render_list.h"

namespace eng::gl {

ParticlePainter::~ParticlePainter() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

std::string ParticlePainter::Init() {
  if (std::string error = program_.Build("particle", kParticleVertex, kParticleFragment);
      !error.empty())
    return error;
  uViewProj_ = program_.Uniform("uViewProj");
  uRight_ = program_.Uniform("uCameraRight");
  uUp_ = program_.Uniform("uCameraUp");
  uTint_ = program_.Uniform("uTint");
  uTex_ = program_.Uniform("uMainTex");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  FloatAttribute(0, 2, stride, offsetof(Vertex, corner));
  FloatAttribute(1, 4, stride, offsetof(Vertex, centerSize));
  FloatAttribute(2, 4, stride, offsetof(Vertex, color));
  FloatAttribute(3, 2, stride, offsetof(Vertex, uv));
  glBindVertexArray(0);
  return {};
}

// Grows the index pattern, which does not depend on the particles, to `quads` quads or double its
// old size, whichever is more, so that small increases don't rebuild it each time: with room for
// 60, a request for 100 builds 120. Draw calls it with vao_ bound, since the index buffer binding
// belongs to the VAO.
void ParticlePainter::EnsureIndices(size_t quads) {
  if (quads <= indexQuads_) return;
  indexQuads_ = std::max(quads, indexQuads_ * 2);
  std::vector<uint32_t> indices;
  indices.reserve(indexQuads_ * 6);
  for (uint32_t q = 0; q < indexQuads_; ++q) {
    const uint32_t b = q * 4;
    // Both triangles share the diagonal from b to b + 2; quad 1 gets 4, 5, 6 and 4, 6, 7.
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
}

int ParticlePainter::Draw(const std::vector<ParticleBatch>& batches, const glm::mat4& viewProj,
                          const glm::vec3& cameraRight, const glm::vec3& cameraUp,
                          GlTextureCache& textures, GLuint whiteTexture, uint64_t frame,
                          int& instances) {
  static constexpr float kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  int calls = 0;
  bool started = false;
  for (const ParticleBatch& batch : batches) {
    if (batch.particles.empty()) continue;
    // State is set up at the first batch that has particles, so a frame without any leaves GL
    // untouched.
    if (!started) {
      started = true;
      program_.Use();
      glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform3fv(uRight_, 1, glm::value_ptr(cameraRight));
      glUniform3fv(uUp_, 1, glm::value_ptr(cameraUp));
      glUniform1i(uTex_, 0);
      glBindVertexArray(vao_);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // With depth writes off, overlapping particles blend instead of cutting each other out by
      // depth.
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
    }
    scratch_.clear();
    for (const Particle& p : batch.particles) {
      if (p.size <= 0 || p.color.a <= 0) continue;
      // Rotating the corners here costs one sincos per particle instead of
      // one per vertex in a shader a software rasteriser runs on one thread.
      const float rotation = glm::radians(p.rotationDeg);
      const float s = std::sin(rotation), c = std::cos(rotation);
      for (const auto& corner : kCorners) {
        // A turn of 90 degrees moves corner (-0.5, -0.5) to (0.5, -0.5) while its UV stays (0, 0),
        // so the image turns with the quad.
        scratch_.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                            {p.color.r, p.color.g, p.color.b, p.color.a},
                            {c * corner[0] - s * corner[1], s * corner[0] + c * corner[1]},
                            {corner[0] + 0.5f, corner[1] + 0.5f}});
      }
    }
    // A batch whose particles were all skipped above costs no draw call.
    if (scratch_.empty()) continue;
    const size_t quads = scratch_.size() / 4;
    EnsureIndices(quads);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const size_t bytes = scratch_.size() * sizeof(Vertex);
    vertexCapacity_ = std::max(vertexCapacity_, bytes);
    // Orphaning gives a fresh store, so the previous batch's draw never stalls us.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), scratch_.data());

    const Material* m = batch.material;
    // A batch without a material gets a white tint, and one without a main texture samples the
    // white texture.
    const Texture* tex = m ? m->GetTexture(kMainTex).get() : nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? textures.Get(*tex, frame) : whiteTexture);
    const Color tint = m ? m->color : Color::white();
    glUniform4f(uTint_, tint.r, tint.g, tint.b, tint.a);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    instances += static_cast<int>(quads);
    ++calls;
  }
  if (started) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }
  return calls;
}

}  // namespace eng::gl
