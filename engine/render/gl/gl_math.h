#pragma once
// Conversions between the engine's math types and glm, used only inside the
// GL backend (both are column-major 4x4 floats).
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng::gl {

inline glm::vec3 ToGlm(Vec3 v) { return {v.x, v.y, v.z}; }
inline glm::quat ToGlm(Quat q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline glm::vec4 ToGlm(Color c) { return {c.r, c.g, c.b, c.a}; }
inline glm::mat4 ToGlm(const Mat4& m) {
  glm::mat4 out;
  std::memcpy(&out[0][0], m.m, sizeof(m.m));
  return out;
}
inline Mat4 FromGlm(const glm::mat4& m) {
  Mat4 out;
  std::memcpy(out.m, &m[0][0], sizeof(out.m));
  return out;
}

}  // namespace eng::gl
