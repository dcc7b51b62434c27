#pragma once
// Draws the frame's debug lines as GL_LINES after the scene, over it (no
// depth test: an outline inside a wall is what one looks for).
#include "engine/render/gl/gl_api.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/gl_shader.h"

namespace eng {
struct DebugLine;
}

namespace eng::gl {

class LinePainter {
 public:
  ~LinePainter();
  std::string Init();
  // Returns the number of draw calls made (0 or 1).
  int Draw(const std::vector<DebugLine>& lines, const glm::mat4& viewProj);

 private:
  struct Vertex {
    float position[3];
    float color[4];
  };
  ShaderProgram program_;
  GLuint vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
  std::vector<Vertex> scratch_;
  GLint uViewProj_ = -1;
};

}  // namespace eng::gl
