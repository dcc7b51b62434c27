/*
 * Waking stores the transform of whatever tripped the zone as the target, UpdateMove steers the
 * body by it, and sleeping drops it, after which UpdateMove returns without touching the body.
 */
#include "game/enemies/enemy_awake.h"

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "game/levels/enemies_generation.h"
#include "game/weapons/trigger_tracker.h"

namespace game {

void EnemyAwake::DoAwake(TriggerTracker* tracker) {
  if (!tracker) return;
  target = &tracker->transform();
  canMove = true;
}

void EnemyAwake::UpdateMove() {
  eng::Transform* t = target.get();
  if (!t) return;
  const eng::Vec3 toTarget = t->position() - transform().position();
  // With speed 7, a target 0.5 units away gives 3.5 units per second, and one beyond 1 unit gives
  // the full 7. The push follows the facing held before this call, since LookAt turns the enemy
  // afterwards.
  if (eng::Rigidbody* body = rb.get())
    body->SetVelocity(transform().forward() * std::min(toTarget.magnitude(), 1.0f) * speed);
  transform().LookAt(*t);
}

void EnemyAwake::DoSleep() {
  canMove = false;
  target.reset();
}

void EnemyAwake::DoShootable(bool /*v*/) {}

void EnemyAwake::Reflect(eng::Fields<EnemyAwake>& f) {
  f.Field("rb", &EnemyAwake::rb)
      .Field("id", &EnemyAwake::id)
      .Field("speed", &EnemyAwake::speed)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("angularSpeed", &EnemyAwake::angularSpeed)
      .Field("generator", &EnemyAwake::generator);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EnemyAwake)
ENG_REGISTER_METHOD(game::EnemyAwake, DoAwake)
ENG_REGISTER_METHOD(game::EnemyAwake, UpdateMove)
ENG_REGISTER_METHOD(game::EnemyAwake, DoSleep)
ENG_REGISTER_METHOD(game::EnemyAwake, DoShootable)
