#pragma once
// Draws blob shadows: one flat quad per blob lying on the ground, darkest at
// the centre and fading out at the rim, all in one call. Like particles they
// are a vertex stream, not instances (a software rasteriser pays per
// instance).
#include "engine/render/gl/gl_api.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_shader.h"

namespace eng {
struct BlobShadow;
}

namespace eng::gl {

class BlobPainter {
 public:
  ~BlobPainter();
  std::string Init();
  // Returns the number of draw calls made (0 or 1). Expects the scene's depth
  // buffer bound; leaves depth writes on and blending off.
  int Draw(const std::vector<BlobShadow>& blobs, const glm::mat4& viewProj);

 private:
  struct Vertex {
    float position[3];
    float corner[2];  // -1..1 across the disc
    float darkness;
  };
  ShaderProgram program_;
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t vertexCapacity_ = 0, indexQuads_ = 0;
  std::vector<Vertex> scratch_;
  std::vector<uint32_t> indices_;
  GLint uViewProj_ = -1;
};

}  // namespace eng::gl
