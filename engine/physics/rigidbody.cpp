/*
 * Routes each call on a body to one of two places, chosen by handle_. From 0 up, the world's
 * PhysicsWorld holds the live state and answers; at -1, velocities use this component's own fields
 * and poses use its transform. Nothing here assigns handle_: OnEnable and OnDisable only hand the
 * body to PhysicsWorld, a friend of the class.
 */
#include "engine/physics/rigidbody.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/physics/physics_world.h"

namespace eng {

void Rigidbody::Reflect(Fields<Rigidbody>& f) {
  // The last three flag names stand for several bits at once: FreezePosition is 2+4+8 = 14,
  // FreezeRotation 16+32+64 = 112, FreezeAll 126.
  f.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Flags("constraints", &Rigidbody::constraints,
             {{"FreezePositionX", kFreezePositionX},
              {"FreezePositionY", kFreezePositionY},
              {"FreezePositionZ", kFreezePositionZ},
              {"FreezeRotationX", kFreezeRotationX},
              {"FreezeRotationY", kFreezeRotationY},
              {"FreezeRotationZ", kFreezeRotationZ},
              {"FreezePosition", kFreezePosition},
              {"FreezeRotation", kFreezeRotation},
              {"FreezeAll", kFreezeAll}});
}

// While the body is not simulated (disabled, inactive, or no physics yet) its
// velocities wait in the component and MovePosition places the transform.

Vec3 Rigidbody::velocity() const {
  // Relies on a handle of 0 or more implying that the module exists, as the pointer is not tested.
  if (handle_ >= 0) return world().FindService<PhysicsWorld>()->Velocity(*this);
  return velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (handle_ >= 0) world().FindService<PhysicsWorld>()->SetVelocity(*this, v);
  else velocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
  if (handle_ >= 0) return world().FindService<PhysicsWorld>()->AngularVelocity(*this);
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (handle_ >= 0) world().FindService<PhysicsWorld>()->SetAngularVelocity(*this, w);
  else angularVelocity_ = w;
}

void Rigidbody::AddForce(Vec3 force) {
  // Unlike a velocity, a force given while not simulated is dropped, not kept for later.
  if (handle_ >= 0) world().FindService<PhysicsWorld>()->AddForce(*this, force);
}

void Rigidbody::SetKinematic(bool kinematic) { isKinematic = kinematic; }

Vec3 Rigidbody::position() const {
  if (handle_ >= 0) return world().FindService<PhysicsWorld>()->Position(*this);
  return transform().position();
}

Quat Rigidbody::rotation() const {
  if (handle_ >= 0) return world().FindService<PhysicsWorld>()->Rotation(*this);
  return transform().rotation();
}

void Rigidbody::MovePosition(Vec3 p) {
  // With a handle the move waits for the step; without one the transform changes at once, with no
  // collision.
  if (handle_ >= 0) world().FindService<PhysicsWorld>()->MovePosition(*this, p);
  else transform().SetPosition(p);
}

void Rigidbody::MoveRotation(Quat r) {
  if (handle_ >= 0) world().FindService<PhysicsWorld>()->MoveRotation(*this, r);
  else transform().SetRotation(r);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void Rigidbody::OnDisable() {
  // Unlike Of, this lookup may give null, so disabling never creates the module.
  if (PhysicsWorld* pw = world().FindService<PhysicsWorld>()) pw->Remove(*this);
}

void Rigidbody::OnDestroy() {}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Rigidbody)
