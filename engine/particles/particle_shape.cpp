#include "engine/particles/particle_shape.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/trig.h"

namespace eng {

ShapeSample SampleShape(const ShapeModule& shape, Random& random) {
  if (!shape.enabled) return {Vec3::zero(), Vec3::forward()};
  switch (shape.shapeType) {
    case ShapeType::Sphere: {
      const Vec3 p = random.insideUnitSphere();
      // A point drawn right at the centre has no outward direction of its own.
      Vec3 dir = p.normalized();
      if (dir == Vec3::zero()) dir = random.onUnitSphere();
      return {p * shape.radius, dir};
    }
    case ShapeType::Cone: {
      // A particle leaves the disc tilted outwards in proportion to how far
      // from the axis it starts, so the rim opens by the full angle and a
      // zero radius still sprays over the whole cone.
      const Vec2 u = random.insideUnitCircle();
      const float along = u.magnitude();
      const Vec2 radial = along > kEpsilon ? u / along : Vec2::zero();
      const float tilt = Clamp(shape.angle, 0.0f, 90.0f) * kDeg2Rad * along;
      const float s = Sin(tilt);
      const Vec3 dir{radial.x * s, radial.y * s, Cos(tilt)};
      return {Vec3{u.x, u.y, 0} * shape.radius, dir.normalized()};
    }
    case ShapeType::Box: {
      const Vec3 p{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f),
                   random.Range(-0.5f, 0.5f)};
      return {Scale(p, shape.boxSize), Vec3::forward()};
    }
  }
  return {Vec3::zero(), Vec3::forward()};
}

}  // namespace eng
