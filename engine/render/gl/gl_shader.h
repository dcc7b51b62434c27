#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include "engine/render/gl/gl_api.h"

#include <cstddef>
#include <string>

namespace eng::gl {

// Turns on vertex attribute `index` of the bound vertex array: `size` floats
// at `offset` bytes into each vertex of `stride` bytes, from the bound buffer.
inline void FloatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offset));
}

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Empty string on success, otherwise the compiler's or linker's complaint
  // prefixed with `name`. A non-empty `prelude` (#version and defines) goes
  // in front of both sources.
  std::string Build(const char* name, const char* vertexSource, const char* fragmentSource,
                    const char* prelude = "");
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint id() const { return program_; }

 private:
  GLuint program_ = 0;
};

}  // namespace eng::gl
