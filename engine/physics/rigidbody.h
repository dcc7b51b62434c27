#pragma once
// Rigidbody: puts its entity under the physics simulation. Dynamic bodies are
// moved by velocity, forces and gravity; kinematic ones only by MovePosition /
// MoveRotation (or their transform). The solid colliders of the entity and of
// its children without a body of their own form the body's shape. The
// simulation writes the body's pose back to the transform after every step;
// a transform set by code is a teleport.
//
// MovePosition: a kinematic body travels to the position during the next
// step, pushing dynamic bodies in the way. A dynamic body is swept there
// against everything that will not give way (static colliders, kinematic
// bodies), stopping at and sliding along what it meets, so a character
// walked into a wall stays at the wall; dynamic bodies in the way are pushed
// by the step. Its velocity is left as it was.
//
// Public fields may be changed at any time; the next step applies them.
// drag and angularDrag slow the body by v /= 1 + drag * dt each step.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

template <class T>
class Fields;

// Axes a body may not move or turn along; bit flags.
enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Component {
  ENG_COMPONENT(Rigidbody)

 public:
  static void Reflect(Fields<Rigidbody>& f);

  float mass = 1;             // kilograms
  float drag = 0;             // linear damping, per second
  float angularDrag = 0.05f;  // angular damping, per second
  bool useGravity = true;
  bool isKinematic = false;
  uint32_t constraints = kFreezeNone;  // RigidbodyConstraints

  Vec3 velocity() const;  // units per second
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 w);
  void AddForce(Vec3 force);  // newtons, applied over the next step
  void SetKinematic(bool kinematic);

  // The body's pose in the simulation (the transform's after a step).
  Vec3 position() const;
  Quat rotation() const;
  // Where the body will be after the next simulation step; the move happens
  // in that step and collides with what is in the way.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  int32_t handle_ = -1;  // slot in the physics world; -1 while not simulated
  Vec3 velocity_{};      // kept while not simulated
  Vec3 angularVelocity_{};
};

}  // namespace eng
