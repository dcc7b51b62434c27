#pragma once
// Draws particle batches as camera-facing quads, one instanced call per batch.
#include <epoxy/gl.h>

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_shader.h"

namespace eng {
struct ParticleBatch;
}

namespace eng::gl {

class GlTextureCache;

class ParticlePainter {
 public:
  ~ParticlePainter();
  std::string Init();
  // Returns the number of draw calls made.
  int Draw(const std::vector<ParticleBatch>& batches, const glm::mat4& viewProj,
           const glm::vec3& cameraRight, const glm::vec3& cameraUp, GlTextureCache& textures,
           GLuint whiteTexture, uint64_t frame, int& instances);

 private:
  struct Instance {
    float centerSize[4];
    float color[4];
    float rotation;
  };
  ShaderProgram program_;
  GLuint vao_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<Instance> scratch_;
  GLint uViewProj_ = -1, uRight_ = -1, uUp_ = -1, uTint_ = -1, uTex_ = -1;
};

}  // namespace eng::gl
