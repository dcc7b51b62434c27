/*
 * Connects box, sphere and capsule colliders to their world's PhysicsWorld and exposes their
 * fields by name. Enabling adds a collider, disabling removes it, and destruction flushes exit
 * notifications still queued for it. Body lookup depends on handle_: the physics world answers for
 * a collider holding a slot, the transform hierarchy otherwise.
 */
#include "engine/physics/collider.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

template <class T>
void Collider::ReflectCollider(Fields<T>& f) {
  f.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void BoxCollider::Reflect(Fields<BoxCollider>& f) {
  ReflectCollider(f);
  f.Field("size", &BoxCollider::size);
}

void SphereCollider::Reflect(Fields<SphereCollider>& f) {
  ReflectCollider(f);
  f.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(Fields<CapsuleCollider>& f) {
  ReflectCollider(f);
  f.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

// Without a slot the walk starts at the collider's own entity, so the nearest enabled Rigidbody
// wins; a disabled one is passed over in favour of an enabled one on an ancestor.
Rigidbody* Collider::attachedRigidbody() const {
  if (const PhysicsWorld* pw = world().FindService<PhysicsWorld>(); pw && handle_ >= 0)
    return pw->BodyOf(*this);
  // Not simulated: the body it would join.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->entity().GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const { return ColliderGeometry::Of(*this).bounds(); }

void Collider::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* pw = world().FindService<PhysicsWorld>()) pw->Remove(*this);
}

// Destroying delivers only exits already queued, so this collider's pairs must have been ended
// before it runs.
void Collider::OnDestroy() {
  if (PhysicsWorld* pw = world().FindService<PhysicsWorld>()) pw->Destroying(*this);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::BoxCollider)
ENG_REGISTER_COMPONENT(eng::SphereCollider)
ENG_REGISTER_COMPONENT(eng::CapsuleCollider)
