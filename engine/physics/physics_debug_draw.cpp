// Collider outlines for --debug-draw: solids of static colliders in green,
// of bodies in orange, triggers in yellow, each where its transform is now.
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/physics_world.h"
#include "engine/render/debug_draw.h"

namespace eng {

// Geometry is rebuilt from each collider's transform and fields, while membership of a body comes
// from the slot, as the physics world last recorded it.
void PhysicsWorld::DrawColliders(DebugDraw& draw) const {
  const Color kStatic{0.3f, 1.0f, 0.4f, 1};
  const Color kBody{1.0f, 0.6f, 0.2f, 1};
  const Color kTrigger{1.0f, 0.95f, 0.2f, 1};
  for (const ColliderSlot& s : colliders_) {
    // Slots can be empty, and c below must not be bound to null.
    if (!s.collider) continue;
    const Collider& c = *s.collider;
    const ColliderGeometry g = ColliderGeometry::Of(c);
    // The trigger test comes first, so a trigger on a body is yellow, not orange.
    const Color color = c.isTrigger ? kTrigger : s.body >= 0 ? kBody : kStatic;
    switch (g.shape.type) {
      case bullet::ShapeType::Box:
        draw.DrawWireBox(g.center, g.rotation, g.shape.halfExtents * 2.0f, color);
        break;
      case bullet::ShapeType::Sphere:
        draw.DrawWireSphere(g.center, g.shape.radius, color);
        break;
      case bullet::ShapeType::Capsule: {
        Vec3 axis{};
        // Distance from the middle to each cap's centre: height 3 and radius 1 give 0.5. For a
        // ball-shaped capsule it is 0, and the clamp keeps rounding from turning it negative.
        const float half = g.shape.height * 0.5f - g.shape.radius;
        (g.shape.axis == 0 ? axis.x : g.shape.axis == 1 ? axis.y : axis.z) = half > 0 ? half : 0;
        const Vec3 offset = g.rotation * axis;
        draw.DrawWireCapsule(g.center - offset, g.center + offset, g.shape.radius, color);
        break;
      }
    }
  }
}

}  // namespace eng
