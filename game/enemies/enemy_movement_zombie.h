#pragma once
// EnemyMovementZombie: chases the player with a path-finding agent, setting
// the agent's velocity at the player every one to three frames (at random, so
// a crowd does not steer in lockstep) at the agent's own speed: straight at it
// over open ground, round the corner of a block that stands between. It turns
// smoothly after each frame, and a hit pauses the steering for `hittedTime`
// seconds while it is pushed back slightly.
#include "engine/assets/reflect.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_path.h"
#include "game/enemies/enemy_movement.h"

namespace eng {
class NavMeshAgent;
}

namespace game {

class EnemyMovementZombie final : public EnemyMovement {
  ENG_COMPONENT(EnemyMovementZombie)

 public:
  eng::Ref<eng::NavMeshAgent> nav;  // its speed is the chase speed
  float AngularSpeed = 5;    // share of the way to the player's heading turned per second
  float speed = 3.5f;        // not used: the agent's speed is
  float hittedTime = 0.25f;  // seconds the steering pauses after a hit
  float currentTime = 0;     // game time of the last hit
  eng::Vec3 target{};        // not used
  bool init = false;
  bool hitted = false;       // a hit pause runs
  float updateTime = 0;      // game time after which the velocity is set again

  void CheckMovement(Player& player, float distance) override;
  void UpdateRotation(eng::Transform& t) override;
  void Stop() override;
  void Go() override;
  void Init() override;
  void OnHit(eng::Vec3 hitPoint) override;
  void Disable(bool v) override;

 protected:
  float* ChaseSpeed() override;

 public:
  void ManagedFixedUpdate() override {}

  static void Reflect(eng::Fields<EnemyMovementZombie>& f);

 private:
  // Where to head for the player: the player itself, or the first corner of
  // the way round what stands between.
  eng::Vec3 Aim(const eng::NavMeshAgent& agent, eng::Vec3 player);

  eng::NavMeshPath path_;  // kept: a chase allocates nothing once warmed up
};

}  // namespace game
