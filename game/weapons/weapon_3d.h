#pragma once
// Weapon3D: a weapon that fires projectiles (a Bullet template from the
// object pool) from its muzzle at a fixed cadence, one every
// 1 / bulletsPerSecond seconds of game time, the first one interval after it
// starts. A stop lets the shot of the interval under way leave, then ends.
#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/sequence.h"
#include "game/weapons/weapon.h"

namespace game {

class Weapon3D : public Weapon {
  ENG_COMPONENT(Weapon3D)

 public:
  eng::TemplateRef bullet;             // the projectile
  eng::Ref<eng::Transform> bulletSpawn;  // muzzle: pose of each new projectile
  eng::SequenceHandle shootinCoroutine;  // the running Shooting sequence, or none

  void CheckShoot() override;
  void Shoot() override;
  void Stop() override;
  void Relocate() override;

  // A sequence ends with its entity; the handle must not outlive it.
  void OnDisable() override { shootinCoroutine = {}; }

  static void Reflect(eng::Fields<Weapon3D>& f);

 private:
  eng::Sequence Shooting();
};

}  // namespace game
