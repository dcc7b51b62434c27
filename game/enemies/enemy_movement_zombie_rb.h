#pragma once
// EnemyMovementZombieRB: chases the player with a dynamic physics body. The
// registry's frame pass works out the velocity and its after-frame pass the
// heading; both wait for the next physics step, which applies each once, so
// the body is steered only from inside the simulation. Walls stop it as they
// stop any body. A hit pauses the steering for `hittedTime` seconds.
#include "engine/assets/reflect.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/enemies/enemy_movement.h"

namespace eng {
class Rigidbody;
}

namespace game {

class EnemyMovementZombieRB final : public EnemyMovement {
  ENG_COMPONENT(EnemyMovementZombieRB)

 public:
  eng::Ref<eng::Rigidbody> rb;
  float AngularSpeed = 0;     // not used by the body variant
  float speed = 3.5f;         // chase speed, units per second
  float hittedTime = 0.25f;   // seconds the steering pauses after a hit
  float currentTime = 0;      // game time of the last hit
  float updateTime = 0;       // reset by Init and Disable; not otherwise read
  float toUpdateTime = 0.25f; // not used
  eng::Vec3 target{};         // not used
  bool init = false;          // steering on; while off, physics steps apply nothing
  bool processPos = false;    // `velocity` waits for the next physics step
  bool processRot = false;    // `RotateTo` waits for the next physics step
  eng::Vec3 velocity{};
  eng::Quat RotateTo = eng::Quat::identity();
  bool hitted = false;        // a hit pause runs

  void CheckMovement(Player& player, float distance) override;
  void UpdateRotation(eng::Transform& t) override;
  void Stop() override;

 protected:
  float* ChaseSpeed() override { return &speed; }

 public:
  void Go() override;
  void Init() override;
  void OnHit(eng::Vec3 hitPoint) override;
  void Disable(bool v) override;
  void ManagedFixedUpdate() override;

  static void Reflect(eng::Fields<EnemyMovementZombieRB>& f);
};

}  // namespace game
