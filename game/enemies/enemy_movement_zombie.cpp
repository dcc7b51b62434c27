#include "game/enemies/enemy_movement_zombie.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/enemies/hit_pause.h"
#include "game/player/player.h"

namespace game {

namespace {
// Frames between two velocity updates: 1 to 3, drawn each time.
constexpr int kMinFrames = 1, kMaxFrames = 3;
}  // namespace

void EnemyMovementZombie::CheckMovement(Player& player, float /*distance*/) {
  const eng::Time& time = world().time();
  if (!HitPauseOver(hitted, currentTime, hittedTime, time.time)) return;
  if (time.time <= updateTime) return;
  eng::NavMeshAgent* agent = nav.get();
  eng::Transform* body = player.playerRotation.get();
  if (!agent || !body) return;
  const int k = world().random().Range(kMinFrames, kMaxFrames + 1);
  updateTime = time.time + static_cast<float>(k) * time.deltaTime;
  agent->SetVelocity((body->position() - transform().position()).normalized() * agent->speed);
}

void EnemyMovementZombie::UpdateRotation(eng::Transform& t) {
  const eng::Vec3 at = transform().position();
  const eng::Vec3 to = (t.position() - at).normalized();
  const eng::Vec3 blend = eng::Lerp(transform().forward(), to, AngularSpeed * world().time().deltaTime);
  if (blend.sqrMagnitude() > 0) transform().LookAt(at + blend);
}

void EnemyMovementZombie::Stop() {
  if (eng::NavMeshAgent* agent = nav.get()) agent->SetStopped(true);
}

void EnemyMovementZombie::Go() {
  if (eng::NavMeshAgent* agent = nav.get()) agent->SetStopped(false);
}

void EnemyMovementZombie::Init() {
  init = true;
  if (eng::NavMeshAgent* agent = nav.get()) agent->SetEnabled(true);
}

void EnemyMovementZombie::OnHit(eng::Vec3 /*hitPoint*/) {
  eng::NavMeshAgent* agent = nav.get();
  if (!agent || !agent->isOnNavMesh()) return;
  agent->ResetPath();
  eng::Vec3 back = -transform().forward();
  back.y = 0;
  agent->SetVelocity(back * kHitPushBack);
  currentTime = world().time().time;
  hitted = true;
}

void EnemyMovementZombie::Disable(bool v) {
  if (eng::NavMeshAgent* agent = nav.get()) agent->SetEnabled(!v);
}

void EnemyMovementZombie::Reflect(eng::Fields<EnemyMovementZombie>& f) {
  f.Field("nav", &EnemyMovementZombie::nav)
      .Required()
      .Field("AngularSpeed", &EnemyMovementZombie::AngularSpeed)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("speed", &EnemyMovementZombie::speed)
      .Field("hittedTime", &EnemyMovementZombie::hittedTime)
      .Check(eng::NonNegative, "must be 0 or more");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EnemyMovementZombie)
