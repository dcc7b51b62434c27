#pragma once
// The shape a collider stands for right now, in world units: its own fields
// times its entity's world (lossy) scale, placed at its transform and centre.
// One definition for the physics scene, bounds() and debug drawing.
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/bullet/bullet_scene.h"

namespace eng {

class Collider;
struct Bounds;

// The fields and scale a collider's shape is made from: equal inputs, the
// same shape.
struct ColliderInputs {
  Vec3 size{}, scale{}, center{};
  float radius = 0, height = 0;
  int32_t direction = 1;
  bool operator==(const ColliderInputs&) const = default;

  static ColliderInputs Of(const Collider& c, Vec3 scale);
};

struct ColliderGeometry {
  bullet::ShapeDesc shape;  // world-sized
  Vec3 center{};            // world position of the shape's centre
  Quat rotation{};          // world rotation of the shape

  static ColliderGeometry Of(const Collider& c);
  // The shape of `c` sized for an entity of world scale `scale`.
  static bullet::ShapeDesc ShapeOf(const Collider& c, Vec3 scale);
  Bounds bounds() const;
};

}  // namespace eng
