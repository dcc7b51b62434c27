#include "game/weapons/weapon.h"

#include "engine/core/world_api.h"
#include "engine/particles/particle_system.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace game {

void Weapon::Update() {
  if (!isPlaying || infinite) return;
  GameProgress& progress = *GameGlobal::Instance().gameProgress;
  // Once the ammunition is gone nothing more is spent and nothing more is
  // asked for: the manager is already going back to the main weapon.
  if (progress.bullets <= 0) return;
  progress.bullets -= bulletsPerSecond * world().time().deltaTime;
  if (progress.bullets <= 0) EventManager::instance().InvokeEvent(ev::kChangeWeapon, "0");
}

void Weapon::CheckShoot() {
  if (eng::ParticleSystem* ps = bullets.get()) {
    if (!ps->isPlaying()) ps->Play();
    ps->emission.enabled = true;
  }
  isPlaying = true;
}

void Weapon::Shoot() {
  isPlaying = true;
  if (eng::ParticleSystem* ps = bullets.get()) ps->entity().SetActive(true);
}

void Weapon::Stop() {
  isPlaying = false;
  // The bullets already in the air fly on.
  if (eng::ParticleSystem* ps = bullets.get()) ps->emission.enabled = false;
}

void Weapon::Relocate() {
  isPlaying = false;
  if (eng::ParticleSystem* ps = bullets.get()) ps->entity().SetActive(false);
}

void Weapon::Reflect(eng::Fields<Weapon>& f) {
  f.Field("bullets", &Weapon::bullets).Required();
  ReflectCommon(f);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Weapon)
