#pragma once
// Weapon: one hand's gun that fires a stream of bullets drawn by a particle
// system; the particles' hit relay deals the damage. While it fires and is
// not infinite it spends the shared ammunition of the second weapon (the
// progress `bullets`) at bulletsPerSecond, and when that runs out it asks for
// the main weapon ("ChangeWeapon" "0"). Weapon3D fires pooled projectiles
// instead. The WeaponManager drives both through the virtual operations.
#include <memory>

#include "engine/assets/reflect.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class Weapon : public eng::Component {
  ENG_COMPONENT(Weapon)

 public:
  eng::Ref<eng::ParticleSystem> bullets;  // the bullet stream
  bool infinite = false;                  // spends no ammunition
  float bulletsPerSecond = 10;            // ammunition per second; the shot cadence of a Weapon3D
  bool isPlaying = false;
  std::shared_ptr<eng::AudioClip> shotClip;  // what the manager's shot sources play for it

  virtual bool IsShooting() const { return isPlaying; }
  virtual void CheckShoot();
  virtual void Shoot();
  virtual void Stop();
  virtual void Relocate();

  void Update() override;

  static void Reflect(eng::Fields<Weapon>& f);

 protected:
  // The fields every kind of weapon reads from its template.
  template <class T>
  static void ReflectCommon(eng::Fields<T>& f) {
    f.Field("shotClip", &Weapon::shotClip)
        .Field("infinite", &Weapon::infinite)
        .Field("bulletsPerSecond", &Weapon::bulletsPerSecond)
        .Check(eng::Positive, "must be above 0");
  }
};

}  // namespace game
