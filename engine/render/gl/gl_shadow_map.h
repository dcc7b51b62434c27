#pragma once
// The depth map of the directional light and the orthographic frustum that
// covers what the camera sees up to the shadow distance.
#include "engine/render/gl/gl_api.h"

#include <glm/glm.hpp>

namespace eng {
struct RenderCamera;
}

namespace eng::gl {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // (Re)creates the depth texture when the size changes; false if the
  // framebuffer is incomplete (shadows are then skipped).
  bool Ensure(int size);
  // Light view-projection around a sphere that holds the camera's frustum
  // from its near plane to `distance`. Snapped to whole texels so shadow
  // edges do not crawl while the camera moves.
  glm::mat4 Fit(const RenderCamera& camera, float aspect, glm::vec3 lightDir, float distance) const;
  void BeginPass() const;
  GLuint texture() const { return depth_; }
  int size() const { return size_; }

 private:
  GLuint fbo_ = 0, depth_ = 0;
  int size_ = 0;
};

}  // namespace eng::gl
