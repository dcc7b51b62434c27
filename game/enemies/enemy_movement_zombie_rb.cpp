#include "game/enemies/enemy_movement_zombie_rb.h"

#include "engine/core/world_api.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/hit_pause.h"
#include "game/player/player.h"

namespace game {

void EnemyMovementZombieRB::CheckMovement(Player& player, float /*distance*/) {
  if (!HitPauseOver(hitted, currentTime, hittedTime, world().time().time)) return;
  if (!init) return;
  eng::Transform* body = player.playerRotation.get();
  if (!body) return;
  velocity = (body->position() - transform().position()).normalized() * speed;
  processPos = true;
}

void EnemyMovementZombieRB::UpdateRotation(eng::Transform& t) {
  if (!rb.get()) return;
  // Upright, facing the character: its heading is all that turns, taken
  // straight from where it stands, a horde's worth every frame.
  const eng::Vec3 to = t.position() - transform().position();
  if (to.x == 0 && to.z == 0) return;  // on top of it: no way to face
  RotateTo = eng::Quat::Heading(to);
  processRot = true;
}

void EnemyMovementZombieRB::ManagedFixedUpdate() {
  if (!init) return;
  eng::Rigidbody* body = rb.get();
  if (!body) return;
  if (processPos) {
    processPos = false;
    body->SetVelocity(velocity);
  }
  if (processRot) {
    processRot = false;
    body->MoveRotation(RotateTo);
  }
}

void EnemyMovementZombieRB::Stop() {
  init = false;
  velocity = eng::Vec3::zero();
  if (eng::Rigidbody* body = rb.get()) body->SetVelocity(eng::Vec3::zero());
}

void EnemyMovementZombieRB::Go() { init = true; }

void EnemyMovementZombieRB::Init() {
  updateTime = 0;
  init = true;
}

void EnemyMovementZombieRB::OnHit(eng::Vec3 /*hitPoint*/) {
  // Reaches the body only if a velocity is still waiting for its step: the
  // pause computes no new one.
  eng::Vec3 back = -transform().forward();
  back.y = 0;
  velocity = back.normalized() * kHitPushBack;
  currentTime = world().time().time;
  hitted = true;
}

void EnemyMovementZombieRB::Disable(bool /*v*/) {
  // Either way the body waits for Init or Go: a zombie fresh from the pool
  // stands until the stage starts. And it stands still: a dead one stays
  // where it fell, and one back from the pool keeps no speed from before.
  updateTime = 0;
  init = false;
  velocity = eng::Vec3::zero();
  processPos = false;
  if (eng::Rigidbody* body = rb.get()) body->SetVelocity(eng::Vec3::zero());
}

void EnemyMovementZombieRB::Reflect(eng::Fields<EnemyMovementZombieRB>& f) {
  f.Field("rb", &EnemyMovementZombieRB::rb)
      .Required()
      .Field("AngularSpeed", &EnemyMovementZombieRB::AngularSpeed)
      .Field("speed", &EnemyMovementZombieRB::speed)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("hittedTime", &EnemyMovementZombieRB::hittedTime)
      .Check(eng::NonNegative, "must be 0 or more");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EnemyMovementZombieRB)
