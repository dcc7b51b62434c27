/*
 * Turns a collider's local fields and its entity's world scale into a world-sized shape, then
 * places it. ColliderGeometry::Of gets the size from ShapeOf and adds rotation and centre;
 * bounds() works from that result alone. ColliderInputs::Of copies the raw values instead, so that
 * two snapshots can be compared without building a shape.
 */
#include "engine/physics/collider_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace eng {

namespace {

Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

float AxisOf(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

// The casts rely on shape_, which each derived constructor sets to its own kind. Signs are
// dropped, so a mirrored entity still gets positive sizes.
bullet::ShapeDesc ColliderGeometry::ShapeOf(const Collider& c, Vec3 scale) {
  const Vec3 s = Abs(scale);
  bullet::ShapeDesc d;
  switch (c.shape_) {
    case Collider::Shape::Box: {
      d.type = bullet::ShapeType::Box;
      // Size (1, 2, 1) at scale (2, -1, 1) gives half extents (1, 1, 0.5).
      d.halfExtents = Scale(Abs(static_cast<const BoxCollider&>(c).size), s) * 0.5f;
      break;
    }
    case Collider::Shape::Sphere: {
      d.type = bullet::ShapeType::Sphere;
      // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
      // becomes 1.5.
      d.radius = std::abs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z});
      break;
    }
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      d.type = bullet::ShapeType::Capsule;
      // A direction out of range becomes the nearest axis, which keeps the modulo steps below on
      // the other two.
      d.axis = std::clamp(cap.direction, 0, 2);
      // The radius follows the larger of the two scale axes across the
      // capsule, the length the one along it.
      const float across = std::max(AxisOf(s, (d.axis + 1) % 3), AxisOf(s, (d.axis + 2) % 3));
      d.radius = std::abs(cap.radius) * across;
      // The length never drops below the two caps. Radius 0.5 and height 2 along y at scale (3, 1,
      // 1) give radius 1.5 and height 3, which is a ball.
      d.height = std::max(std::abs(cap.height) * AxisOf(s, d.axis), 2 * d.radius);
      break;
    }
  }
  return d;
}

// Fields the shape does not use keep their defaults, so they cannot make two snapshots differ.
// Signs are kept here: 2 and -2 compare unequal although ShapeOf sizes them alike.
ColliderInputs ColliderInputs::Of(const Collider& c, Vec3 scale) {
  ColliderInputs in;
  in.scale = scale;
  in.center = c.center;
  switch (c.shape_) {
    case Collider::Shape::Box:
      in.size = static_cast<const BoxCollider&>(c).size;
      break;
    case Collider::Shape::Sphere:
      in.radius = static_cast<const SphereCollider&>(c).radius;
      break;
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      in.radius = cap.radius;
      in.height = cap.height;
      in.direction = cap.direction;
      break;
    }
  }
  return in;
}

ColliderGeometry ColliderGeometry::Of(const Collider& c) {
  const Transform& t = c.transform();
  ColliderGeometry g;
  g.shape = ShapeOf(c, t.lossyScale());
  g.rotation = t.rotation();
  // The local origin maps to the transform's position, so a zero centre needs no full point
  // transform.
  g.center = c.center == Vec3{} ? t.position() : t.TransformPoint(c.center);
  return g;
}

Bounds ColliderGeometry::bounds() const {
  Vec3 half;
  switch (shape.type) {
    case bullet::ShapeType::Box: {
      // The box's axes in the world, each contributing its absolute extent.
      const Vec3 x = rotation * Vec3{shape.halfExtents.x, 0, 0};
      const Vec3 y = rotation * Vec3{0, shape.halfExtents.y, 0};
      const Vec3 z = rotation * Vec3{0, 0, shape.halfExtents.z};
      // Without absolute values opposite signs would cancel. Half extents of 1 turned 45 degrees
      // about z give 0.71 + 0.71, about 1.41, on x and y.
      half = Abs(x) + Abs(y) + Abs(z);
      break;
    }
    case bullet::ShapeType::Sphere:
      half = {shape.radius, shape.radius, shape.radius};
      break;
    case bullet::ShapeType::Capsule: {
      // Reaches from the middle to one cap's centre: 0.5 for height 2 and radius 0.5. Adding the
      // radius on every axis then covers the cap, and symmetry covers the other end.
      Vec3 axis{};
      (shape.axis == 0 ? axis.x : shape.axis == 1 ? axis.y : axis.z) =
          std::max(0.0f, shape.height * 0.5f - shape.radius);
      half = Abs(rotation * axis) + Vec3{shape.radius, shape.radius, shape.radius};
      break;
    }
  }
  return {center - half, center + half};
}

}  // namespace eng
