#pragma once
// Colliders: the shapes the physics world knows, sized from their entity's
// world scale and their own fields (changes to either take effect at the
// next step). A collider on an entity with an enabled Rigidbody (or below
// one, without a body of its own) is part of that body; otherwise it is
// static. Two colliders meet only when at least one belongs to a body.
//
// A trigger collider never pushes; it reports OnTriggerEnter /
// OnTriggerExit(other collider) to the components of its entity and of the
// other collider's entity (and of a body's entity when that is another one).
// Notifications are exact: a pair that separates, or whose collider is
// disabled, deactivated or destroyed, gets its exit once, and nothing is ever
// called on or with a destroyed object. Solid colliders report
// OnCollisionEnter / OnCollisionExit the same way, to components that
// override them. physics_contacts.cpp has the details.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace eng {

template <class T>
class Fields;
class Rigidbody;

// World-space axis-aligned box.
struct Bounds {
  Vec3 min{};
  Vec3 max{};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};  // offset of the shape in the entity's local space (scaled with it)

  // The body this collider belongs to, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  enum class Shape : uint8_t { Box, Sphere, Capsule };
  explicit Collider(Shape shape) : shape_(shape) {}

  template <class T>
  static void ReflectCollider(Fields<T>& f);

 private:
  friend class PhysicsWorld;
  friend struct ColliderGeometry;
  friend struct ColliderInputs;
  Shape shape_;
  int32_t handle_ = -1;  // slot in the physics world; -1 while not in it
};

class BoxCollider final : public Collider {
  ENG_COMPONENT(BoxCollider)

 public:
  BoxCollider() : Collider(Shape::Box) {}
  static void Reflect(Fields<BoxCollider>& f);
  Vec3 size{1, 1, 1};  // local units, multiplied by the world scale
};

class SphereCollider final : public Collider {
  ENG_COMPONENT(SphereCollider)

 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  static void Reflect(Fields<SphereCollider>& f);
  float radius = 0.5f;  // local units, times the largest world scale axis
};

class CapsuleCollider final : public Collider {
  ENG_COMPONENT(CapsuleCollider)

 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  static void Reflect(Fields<CapsuleCollider>& f);
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int32_t direction = 1;  // axis of the capsule: 0 x, 1 y, 2 z
};

// What OnCollisionEnter / OnCollisionExit receive.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, if any
  Vec3 point{};   // a contact point, world space
  Vec3 normal{};  // from the other collider towards this one
};

}  // namespace eng
