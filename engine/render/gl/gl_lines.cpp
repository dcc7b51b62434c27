/*
 * Copies each debug line into a pair of coloured vertices and draws the lot in one GL_LINES call.
 * Init builds the program and records the vertex layout in the VAO, so it must succeed before Draw
 * is given any lines. Draw reuses its scratch vector and buffer capacity from frame to frame, and
 * leaves GL with depth testing on and blending off.
 */
#include "engine/render/gl/gl_lines.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/debug_draw.h"
#include "engine/render/gl/gl_shader.h"

namespace eng::gl {

namespace {

const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

LinePainter::~LinePainter() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

std::string LinePainter::Init() {
  if (std::string error = program_.Build("debug lines", kLineVertex, kLineFragment); !error.empty())
    return error;
  uViewProj_ = program_.Uniform("uViewProj");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  FloatAttribute(0, 3, stride, offsetof(Vertex, position));
  FloatAttribute(1, 4, stride, offsetof(Vertex, color));
  glBindVertexArray(0);
  return {};
}

int LinePainter::Draw(const std::vector<DebugLine>& lines, const glm::mat4& viewProj) {
  if (lines.empty()) return 0;
  scratch_.clear();
  for (const DebugLine& l : lines) {
    const float c[4] = {l.color.r, l.color.g, l.color.b, l.color.a};
    scratch_.push_back({{l.a.x, l.a.y, l.a.z}, {c[0], c[1], c[2], c[3]}});
    scratch_.push_back({{l.b.x, l.b.y, l.b.z}, {c[0], c[1], c[2], c[3]}});
  }
  program_.Use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = scratch_.size() * sizeof(Vertex);
  // The capacity only grows: ten lines make 20 vertices of 28 bytes, 560 in all, and a later frame
  // with two lines still allocates 560 and fills 112.
  capacity_ = std::max(capacity_, bytes);
  // Passing null asks for a fresh store, so the driver need not wait for a draw still reading the
  // old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), scratch_.data());
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(scratch_.size()));
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  return 1;
}

}  // namespace eng::gl
