/*
 * Turns a pair of GLSL sources into a linked program. Build compiles the vertex stage, then the
 * fragment stage, links them and only then stores the result. Each failure returns early with the
 * driver's log and frees the GL objects made so far.
 */
#include "engine/render/gl/gl_shader.h"

#include <string_view>
#include <vector>

namespace eng::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // At least one zeroed byte, so an empty log still reads as a terminated string.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return text.data();
}

// The sources are written for OpenGL 3.3 core and start (the prelude, or
// the source when the prelude is empty) with its version line; the platform
// puts its own in front instead.
GLuint Compile(GLenum type, const char* prelude, const char* source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const std::string_view versionLine = kSourceVersionLine;
  const char* parts[3] = {kPlatformVersionLine, prelude, source};
  // Skips the version line in the first non-empty text only: with an empty prelude the source is
  // looked at, otherwise just the prelude. Only the pointer moves; the text itself is untouched.
  for (int i = 1; i < 3; ++i) {
    if (std::string_view(parts[i]).starts_with(versionLine)) {
      parts[i] += versionLine.size();
      break;
    }
    if (*parts[i]) break;
  }
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

std::string ShaderProgram::Build(const char* name, const char* vertexSource,
                                 const char* fragmentSource, const char* prelude) {
  std::string error;
  GLuint vs = Compile(GL_VERTEX_SHADER, prelude, vertexSource, error);
  if (!vs) return std::string(name) + " vertex shader: " + error;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return std::string(name) + " fragment shader: " + error;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are merely flagged here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = InfoLog(program, true);
    glDeleteProgram(program);
    return std::string(name) + " program: " + error;
  }
  // Replaced only after a good link, so a failed rebuild keeps the earlier program. Uniform
  // locations taken from the old one must be looked up again.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return {};
}

}  // namespace eng::gl
