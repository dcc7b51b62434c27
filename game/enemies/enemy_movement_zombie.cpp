#include "game/enemies/enemy_movement_zombie.h"

#include <algorithm>

#include "engine/core/world_api.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/enemies/hit_pause.h"
#include "game/player/player.h"

namespace game {

namespace {
// Frames between two velocity updates: 1 to 3, drawn each time.
constexpr int kMinFrames = 1, kMaxFrames = 3;
// A corner of the way nearer than this counts as passed, units.
constexpr float kCornerReached = 0.1f;
// Corners a kept way has room for before it grows.
constexpr size_t kPathRoom = 16;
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
  // for good where the wall faces the player square on. The way is kept
  // while the player stays on its goal's polygon and the zombie on its
  // corridor; only then is it asked for again.
  int along = agent.FindOnPath(path_, player);
  if (along < 0) {
    if (!agent.CalculatePath(player, path_)) return player;
    along = 0;
  }
  const eng::Vec3 at = transform().position();
  // The corners between: the first one ahead that is not reached yet. The
  // last corner is where the player was when the way was found; the player
  // itself is aimed at instead, at the height of the mesh there.
  for (size_t i = 1; i + 1 < path_.corners.size(); ++i) {
    if (path_.cornerPolygons[i] <= along) continue;  // passed: the zombie is beyond it
    eng::Vec3 d = path_.corners[i] - at;
    d.y = 0;
    if (d.sqrMagnitude() > kCornerReached * kCornerReached) return path_.corners[i];
  }
  if (path_.corners.empty()) return player;
  return {player.x, path_.corners.back().y, player.z};
}

void EnemyMovementZombie::UpdateRotation(eng::Transform& t) {
  const eng::Vec3 at = transform().position();
  // Level: the agent stands on the mesh a little above the character's feet,
  // and a zombie leaning at it would tilt.
  eng::Vec3 to = t.position() - at;
  to.y = 0;
  to = to.normalized();
  const eng::Vec3 blend = eng::Lerp(transform().forward(), to, AngularSpeed * world().time().deltaTime);
  // Level already (the forward of an upright zombie and `to`), so the turn
  // is a heading alone.
  if (blend.x != 0 || blend.z != 0) transform().SetRotation(eng::Quat::Heading(blend));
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
  path_.Clear();  // a way over the last stage's mesh
  // Room for a way round a few blocks, taken as the zombie is set up rather
  // than in the middle of a chase.
  path_.corners.reserve(kPathRoom);
  path_.cornerPolygons.reserve(kPathRoom);
  path_.polygons.reserve(4 * kPathRoom);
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
