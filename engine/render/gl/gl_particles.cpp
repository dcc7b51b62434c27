#include "engine/render/gl/gl_particles.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/gl_resource_cache.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/material.h"
#include "engine/render/render_list.h"

namespace eng::gl {

ParticlePainter::~ParticlePainter() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (cornerBuffer_) glDeleteBuffers(1, &cornerBuffer_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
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

  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f,
                           -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &cornerBuffer_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Instance, centerSize)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Instance, color)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Instance, rotation)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
  return {};
}

int ParticlePainter::Draw(const std::vector<ParticleBatch>& batches, const glm::mat4& viewProj,
                          const glm::vec3& cameraRight, const glm::vec3& cameraUp,
                          GlTextureCache& textures, GLuint whiteTexture, uint64_t frame,
                          int& instances) {
  int calls = 0;
  bool started = false;
  for (const ParticleBatch& batch : batches) {
    if (batch.particles.empty()) continue;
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
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
    }
    scratch_.clear();
    for (const Particle& p : batch.particles) {
      scratch_.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                          {p.color.r, p.color.g, p.color.b, p.color.a},
                          glm::radians(p.rotationDeg)});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = scratch_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
    // Orphaning gives a fresh store, so the previous batch's draw never stalls us.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), scratch_.data());

    const Material* m = batch.material;
    const Texture* tex = m ? m->GetTexture(kMainTex).get() : nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? textures.Get(*tex, frame) : whiteTexture);
    const Color tint = m ? m->color : Color::white();
    glUniform4f(uTint_, tint.r, tint.g, tint.b, tint.a);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(scratch_.size()));
    instances += static_cast<int>(scratch_.size());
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
