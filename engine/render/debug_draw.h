#pragma once
// DebugDraw: lines drawn over the scene, for looking inside the game
// (--debug-draw): collider outlines, a weapon's range. A World service, made
// on first use and disabled until the program enables it; while disabled,
// drawing is a cheap no-op, so code may draw unconditionally.
//
// Lines drawn during a frame are kept until the next frame begins (the
// frame is rendered after its Tick), then dropped. The renderer draws them
// as GL_LINES after the scene, on top of it. The buffer keeps its capacity,
// so a steady picture does not allocate.
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

class World;

struct DebugLine {
  Vec3 a, b;  // world space
  Color color;
};

class DebugDraw {
 public:
  // The service of `world`, hooked into its frame on first use.
  static DebugDraw& Of(World& world);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);

  void DrawLine(Vec3 a, Vec3 b, Color color);
  // A circle of `radius` around `center` in the plane across `normal`.
  void DrawCircle(Vec3 center, Vec3 normal, float radius, Color color, int segments = 32);
  // Outlines of the physics shapes; `size` is the box's full size.
  void DrawWireBox(Vec3 center, Quat rotation, Vec3 size, Color color);
  void DrawWireSphere(Vec3 center, float radius, Color color);
  // A capsule whose caps are centred on `a` and `b`.
  void DrawWireCapsule(Vec3 a, Vec3 b, float radius, Color color);

  const std::vector<DebugLine>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  World* world_ = nullptr;
  bool enabled_ = false;
  std::vector<DebugLine> lines_;
};

}  // namespace eng
