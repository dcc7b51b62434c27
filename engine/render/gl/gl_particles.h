#pragma once
// Draws particle batches as camera-facing quads, one call per batch. The
// quads are expanded into a vertex stream rather than instanced: software
// rasterisers pay a fixed cost per instance that thousands of tiny quads
// cannot afford.
#include "engine/render/gl/gl_api.h"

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
  struct Vertex {
    float centerSize[4];
    float color[4];
    float corner[2];  // rotated offset from the centre, in sizes
    float uv[2];
  };
  void EnsureIndices(size_t quads);
  ShaderProgram program_;
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t vertexCapacity_ = 0, indexQuads_ = 0;
  std::vector<Vertex> scratch_;
  GLint uViewProj_ = -1, uRight_ = -1, uUp_ = -1, uTint_ = -1, uTex_ = -1;
};

}  // namespace eng::gl
