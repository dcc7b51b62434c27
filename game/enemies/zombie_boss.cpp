/*
 * Times the boss's hordes and picks where each one goes. Update first runs `timeToFirstSpawn`
 * down, then counts `acum` up to `timeBetweenSpawn`, both only in frames where the boss's record
 * says it moves. DoSpawn creates the horde spawner when there is none yet, then moves it to a
 * random point on a ring around the boss; the spawner decides whether that point will do.
 */
#include "game/enemies/zombie_boss.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/math/trig.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/generate_horde.h"
#include "game/sound/sound_controller.h"

namespace game {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

// Update counts `timeToFirstSpawn` down in place, so the configured value is kept here for
// OnEnable to restore.
void ZombieBoss::Awake() { firstSpawnConfigured_ = timeToFirstSpawn; }

void ZombieBoss::OnEnable() {
  timeToFirstSpawn = firstSpawnConfigured_;
  acum = 0;
}

void ZombieBoss::Update() {
  EnemyData* d = data.get();
  if (!d || !d->data.move) return;
  const float dt = world().time().deltaTime;
  if (timeToFirstSpawn > 0) {
    timeToFirstSpawn -= dt;
    if (timeToFirstSpawn > 0) return;
    DoSpawn();
    return;
  }
  if (GenerateHorde* h = hordeSpawn.get(); h && h->generating) return;
  acum += dt;
  if (acum >= timeBetweenSpawn) DoSpawn();
}

void ZombieBoss::DoSpawn() {
  SoundController::Request(roarSound);
  const eng::Vec3 at = transform().position();
  if (!hordeSpawn) {
    eng::Entity* e = eng::Instantiate(hordeSpawnPrefab, at, eng::Quat::identity());
    GenerateHorde* h = e ? e->GetComponent<GenerateHorde>() : nullptr;
    if (!h) {
      if (e) {
        eng::Log::Error("ZombieBoss " + transform().Path() + ": hordeSpawnPrefab has no GenerateHorde");
        // An instance without the component is of no use, and each later try would leave another
        // one behind.
        world().Destroy(*e);
      }
      // Not again every frame: the next try comes a whole interval later.
      acum = 0;
      return;
    }
    hordeSpawn = h;
  }
  // A refused point leaves `acum` alone, so once the interval has been reached the next Update
  // tries again. Success restarts from 0 and drops any overshoot.
  if (hordeSpawn->Move(RandomCircle(at, radious))) acum = 0;
}

// The point lies on the circle itself, not inside it, at the centre's height. A draw of 0.25 is 90
// degrees, which with radius 6 gives centre.x + 6 and the same z.
eng::Vec3 ZombieBoss::RandomCircle(eng::Vec3 center, float radius) {
  const float a = world().random().value() * 360.0f * kDegToRad;
  return {center.x + eng::Sin(a) * radius, center.y, center.z + eng::Cos(a) * radius};
}

// An interval of 0 would let Update call a horde every frame, hence the check on
// `timeBetweenSpawn`.
void ZombieBoss::Reflect(eng::Fields<ZombieBoss>& f) {
  f.Field("data", &ZombieBoss::data)
      .Required()
      .Field("timeToFirstSpawn", &ZombieBoss::timeToFirstSpawn)
      .Field("timeBetweenSpawn", &ZombieBoss::timeBetweenSpawn)
      .Check(eng::Positive, "must be above 0")
      .Field("hordeSpawnPrefab", &ZombieBoss::hordeSpawnPrefab)
      .Required()
      .Field("radious", &ZombieBoss::radious)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("roarSound", &ZombieBoss::roarSound);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ZombieBoss)
