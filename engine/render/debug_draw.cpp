/*
 * Collects coloured line segments for one World's frame. Circles, boxes, spheres and capsules are
 * all broken down into entries of the same list, which is emptied when the next frame's Input
 * stage runs. While disabled, the draw calls add nothing.
 */
#include "engine/render/debug_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world_api.h"
#include "engine/math/trig.h"

namespace eng {

namespace {

constexpr float kTau = 6.2831853f;

// Two unit vectors across `n` (and across each other).
void Basis(Vec3 n, Vec3& u, Vec3& v) {
  n = n.normalized();
  // A zero normal has no direction, so up stands in for it.
  if (n == Vec3{}) n = Vec3::up();
  // The helper must not be nearly parallel to n, or the cross product shrinks towards zero; a
  // steep n such as (0, 1, 0) therefore uses right.
  const Vec3 helper = std::abs(n.y) < 0.9f ? Vec3::up() : Vec3::right();
  u = Cross(helper, n).normalized();
  v = Cross(n, u);
}

}  // namespace

DebugDraw& DebugDraw::Of(World& world) {
  DebugDraw& d = world.Service<DebugDraw>();
  // An unset world_ marks the first call, so the clearing hook is added once per World. The hook
  // keeps a reference to d, which must stay at this address while the hook can run.
  if (!d.world_) {
    d.world_ = &world;
    // The lines of a frame stay until the next one begins: the picture of a
    // frame is drawn after its Tick.
    world.AddFrameHook(FrameStage::Input, [&d] { d.lines_.clear(); });
  }
  return d;
}

void DebugDraw::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) lines_.clear();
}

void DebugDraw::DrawLine(Vec3 a, Vec3 b, Color color) {
  if (enabled_) lines_.push_back({a, b, color});
}

void DebugDraw::DrawCircle(Vec3 center, Vec3 normal, float radius, Color color, int segments) {
  if (!enabled_) return;
  // Three is the least that encloses an area; the upper bound limits the lines one call can add.
  segments = std::clamp(segments, 3, 256);
  Vec3 u, v;
  Basis(normal, u, v);
  // This is the point at angle 0; the last step, i == segments, reaches a full turn and closes the
  // ring.
  Vec3 previous = center + u * radius;
  for (int i = 1; i <= segments; ++i) {
    const float angle = kTau * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 next = center + (u * Cos(angle) + v * Sin(angle)) * radius;
    lines_.push_back({previous, next, color});
    previous = next;
  }
}

void DebugDraw::DrawWireBox(Vec3 center, Quat rotation, Vec3 size, Color color) {
  if (!enabled_) return;
  const Vec3 h = size * 0.5f;
  Vec3 corner[8];
  // Bits 0, 1 and 2 of i pick the sign on x, y and z: corner 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    corner[i] = center + rotation * Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y,
                                         (i & 4) ? h.z : -h.z};
  // The twelve edges: corners that differ in one bit.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) lines_.push_back({corner[i], corner[i | bit], color});
}

void DebugDraw::DrawWireSphere(Vec3 center, float radius, Color color) {
  DrawCircle(center, Vec3::up(), radius, color, 24);
  DrawCircle(center, Vec3::right(), radius, color, 24);
  DrawCircle(center, Vec3::forward(), radius, color, 24);
}

void DebugDraw::DrawWireCapsule(Vec3 a, Vec3 b, float radius, Color color) {
  if (!enabled_) return;
  Vec3 axis = b - a;
  // Ends that coincide give no axis to build on, so the shape becomes a sphere.
  if (axis.sqrMagnitude() < 1e-12f) {
    DrawWireSphere(a, radius, color);
    return;
  }
  Vec3 u, v;
  Basis(axis, u, v);
  const Vec3 dir = axis.normalized();
  DrawCircle(a, dir, radius, color, 24);
  DrawCircle(b, dir, radius, color, 24);
  for (Vec3 side : {u, -u, v, -v}) lines_.push_back({a + side * radius, b + side * radius, color});
  // Half circles over each cap, in the two planes along the axis.
  constexpr int kHalf = 12;
  for (Vec3 side : {u, v})
    for (int cap = 0; cap < 2; ++cap) {
      const Vec3 c = cap ? b : a;
      // Points away from the other end, so the cap bulges outwards.
      const Vec3 out = cap ? dir : -dir;
      Vec3 previous = c + side * radius;
      for (int i = 1; i <= kHalf; ++i) {
        // Runs over half a turn: step 6 of 12 is the tip at c + out * radius, step 12 the opposite
        // side.
        const float angle = 0.5f * kTau * static_cast<float>(i) / kHalf;
        const Vec3 next = c + (side * Cos(angle) + out * Sin(angle)) * radius;
        lines_.push_back({previous, next, color});
        previous = next;
      }
    }
}

}  // namespace eng
