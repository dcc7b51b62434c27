/*
 * Runs the firing cadence as one sequence steered by isPlaying: Shoot sets the flag and starts the
 * sequence, Stop and Relocate only clear the flag, and the loop reads it again after each shot.
 */
#include "game/weapons/weapon_3d.h"

#include "engine/core/scheduler.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/particles/particle_system.h"
#include "engine/services/object_pool.h"

namespace game {

void Weapon3D::CheckShoot() { isPlaying = true; }

void Weapon3D::Shoot() {
  isPlaying = true;
  // After a quick stop and restart the old sequence may still be waiting; it then carries on, so
  // two never fire side by side.
  if (!world().scheduler().IsRunning(shootinCoroutine)) {
    const eng::SequenceHandle h = StartSequence(Shooting());
    shootinCoroutine = world().scheduler().IsRunning(h) ? h : eng::SequenceHandle{};
  }
}

void Weapon3D::Stop() { isPlaying = false; }

void Weapon3D::Relocate() { isPlaying = false; }

eng::Sequence Weapon3D::Shooting() {
  while (isPlaying) {
    // At 10 bullets per second this waits 0.1 seconds.
    co_await eng::Seconds(1.0f / bulletsPerSecond);
    if (eng::Transform* muzzle = bulletSpawn.get())
      world().Service<eng::ObjectPool>().Spawn(bullet, muzzle->position(), muzzle->rotation());
  }
  shootinCoroutine = {};
}

void Weapon3D::Reflect(eng::Fields<Weapon3D>& f) {
  f.Field("bullets", &Weapon3D::bullets);
  ReflectCommon(f);
  f.Field("bullet", &Weapon3D::bullet).Required().Field("bulletSpawn", &Weapon3D::bulletSpawn).Required();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Weapon3D)
