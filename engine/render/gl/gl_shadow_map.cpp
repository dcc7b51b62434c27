#include "engine/render/gl/gl_shadow_map.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/gl_math.h"
#include "engine/render/render_list.h"

namespace eng::gl {
namespace {
// Casters this far behind the fitted sphere (towards the light) still cast.
constexpr float kCasterReach = 60;
}  // namespace

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Ensure(int size) {
  size = std::clamp(size, 64, 8192);
  if (size == size_ && fbo_) return true;
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  if (!depth_) glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum noColour = GL_NONE;  // glDrawBuffer is not in OpenGL ES
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  size_ = complete ? size : 0;
  return complete;
}

glm::mat4 ShadowMap::Fit(const RenderCamera& camera, float aspect, glm::vec3 lightDir,
                         float distance) const {
  const float nearZ = std::max(camera.nearClip, 0.01f);
  const float farZ = std::max(std::min(distance, camera.farClip), nearZ + 0.1f);
  const float tanY = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.f, 179.f)) / 2);
  const float tanX = tanY * aspect;
  // The sphere through the far corners, centred on the view axis.
  const float mid = (nearZ + farZ) / 2;
  const float farHalfDiag = farZ * std::sqrt(tanX * tanX + tanY * tanY);
  const float nearHalfDiag = nearZ * std::sqrt(tanX * tanX + tanY * tanY);
  // Choose the centre along the axis that makes both rims equidistant.
  float centerZ = mid + (farHalfDiag * farHalfDiag - nearHalfDiag * nearHalfDiag) / (2 * (farZ - nearZ));
  centerZ = std::clamp(centerZ, nearZ, farZ);
  const float radius = std::sqrt((farZ - centerZ) * (farZ - centerZ) + farHalfDiag * farHalfDiag);

  const glm::quat rot = ToGlm(camera.rotation);
  const glm::vec3 forward = rot * glm::vec3(0, 0, 1);
  glm::vec3 center = ToGlm(camera.position) + forward * centerZ;

  const glm::vec3 dir = glm::normalize(lightDir);
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Snap the centre in light space to the texel grid.
  glm::mat4 view = glm::lookAtLH(glm::vec3(0), dir, up);
  const float texel = 2 * radius / static_cast<float>(std::max(size_, 1));
  glm::vec4 lc = view * glm::vec4(center, 1);
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  center = glm::vec3(glm::inverse(view) * lc);

  const glm::vec3 eye = center - dir * (radius + kCasterReach);
  view = glm::lookAtLH(eye, center, up);
  const glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f,
                                         2 * radius + kCasterReach);
  return proj * view;
}

void ShadowMap::BeginPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Clearing a large map is real work for a software rasteriser (16 MB at
  // 2048); flushed on its own, its threads do it while the casters are still
  // being transformed and binned, not after.
  glFlush();
}

}  // namespace eng::gl
