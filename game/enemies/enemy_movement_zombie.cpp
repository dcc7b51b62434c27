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
// A corner of the way nearer than this counts as passed, units.
constexpr float kCornerReached = 0.1f;
}  // namespace

void EnemyMovementZombie::CheckMovement(Player& player, float /*distance*/) {
  const eng::Time& time = world().time();
  if (!HitPauseOver(hitted, currentTime, hittedTime, time.time)) return;
  // Due once the frames drawn have passed; half a frame of slack keeps the
  // sum of frame times from making three frames four.
  if (time.time + 0.5f * time.deltaTime <= updateTime) return;
  eng::NavMeshAgent* agent = nav.get();
  eng::Transform* body = player.playerRotation.get();
  if (!agent || !body) return;
  const int k = world().random().Range(kMinFrames, kMaxFrames + 1);
  updateTime = time.time + static_cast<float>(k) * time.deltaTime;
  agent->SetVelocity((Aim(*agent, body->position()) - transform().position()).normalized() * agent->speed);
}

eng::Vec3 EnemyMovementZombie::Aim(const eng::NavMeshAgent& agent, eng::Vec3 player) {
  // Straight at the player while nothing stands between; behind a block the
  // way round it: a velocity into a wall would only slide along it, and stop
  // for good where the wall faces the player square on.
  if (!agent.CalculatePath(player, path_)) return player;
  const eng::Vec3 at = transform().position();
  for (size_t i = 1; i < path_.corners.size(); ++i) {
    eng::Vec3 d = path_.corners[i] - at;
    d.y = 0;
    if (d.sqrMagnitude() > kCornerReached * kCornerReached) return path_.corners[i];
  }
  return player;
}

void EnemyMovementZombie::UpdateRotation(eng::Transform& t) {
  const eng::Vec3 at = transform().position();
  // Level: the agent stands on the mesh a little above the character's feet,
  // and a zombie leaning at it would tilt.
  eng::Vec3 to = t.position() - at;
  to.y = 0;
  to = to.normalized();
  const eng::Vec3 blend = eng::Lerp(transform().forward(), to, AngularSpeed * world().time().deltaTime);
  if (blend.sqrMagnitude() > 0) transform().LookAt(at + blend);
}

void EnemyMovementZombie::Stop() {
  if (eng::NavMeshAgent* agent = nav.get()) agent->SetStopped(true);
}

float* EnemyMovementZombie::ChaseSpeed() {
  eng::NavMeshAgent* agent = nav.get();
  return agent ? &agent->speed : nullptr;
}

void EnemyMovementZombie::Go() {
  if (eng::NavMeshAgent* agent = nav.get()) agent->SetStopped(false);
}

void EnemyMovementZombie::Init() {
  init = true;
  eng::NavMeshAgent* agent = nav.get();
  if (!agent) return;
  agent->SetEnabled(true);
  // Released too: the end of the last stage stopped the agent before it went
  // back to the pool, and a zombie taken out again would otherwise stand
  // where it appeared for the whole stage (as the body variant's Init lets
  // its zombie go).
  agent->SetStopped(false);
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
