#pragma once
// Hability: the charged blast the character carries. While a stage runs the
// ring on the ground (`toScale`) grows from MinSize towards `target`, which
// rises with every started second of charging and with every enemy killed;
// on "Explode" the blast goes off with the radius the ring shows. Kinds of
// blast derive from it and supply WaitingExplode, the timed sequence that
// ends by raising "ExplodeEnd".
//
// The ability entity sits below the character's body, so the ring and the
// blast centre follow the character.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class Hability : public eng::Component {
 public:
  float incrementPerSecond = 0.1f;  // size added for each started second of charging
  float incrementPerEnemy = 0.3f;   // size added for each enemy death
  std::string chargedSound;  // effect when the charge reaches MaxSize
  float MaxSize = 4.5f;
  float MinSize = 0.25f;            // the size after each blast
  float target = 0.25f;             // size the ring grows towards
  float timmer = 0;                 // seconds of charging since the last reset
  eng::Ref<eng::Entity> normalParticles;  // the charging look, shown between blasts
  eng::Ref<eng::Entity> effectParticles;  // the blast look; its particle system ending ends the blast
  eng::Ref<eng::Transform> toScale;       // the ring, scaled uniformly to the size
  eng::Ref<eng::Transform> reference;     // its local x scale is the unit of the radius
  float currentScale = 0;           // the size shown now
  float radius = 0;                 // world units: reference x scale * size * 0.5

  // Hides the charging look, shows the blast look and starts the blast.
  virtual void Explode();
  // The blast with radius `r`, a timed sequence on this ability.
  virtual eng::Sequence WaitingExplode(float r) = 0;

  // One frame of charging; the manager calls it while charging runs.
  void DoUpdate();
  void Rescale(float v);
  void Load();
  void Unload();
  void Relocate();
  void Stop();
  void EnemyDie();
  // Charging from the start: no time, target and size at MinSize.
  void RescaleMin();
  void RescaleMax();
  float RandomCircleInit();
  // center + (sin(ang), 0, cos(ang)) * radius; `ang` in radians.
  static eng::Vec3 CirclePosition(eng::Vec3 center, float radius, float ang);

  void OnEnable() override;

  // The fields every kind of ability shares, in their order.
  template <class T>
  static void ReflectHability(eng::Fields<T>& f) {
    f.Field("incrementPerSecond", &Hability::incrementPerSecond)
        .Field("incrementPerEnemy", &Hability::incrementPerEnemy)
        .Field("MaxSize", &Hability::MaxSize)
        .Field("chargedSound", &Hability::chargedSound)
        .Field("MinSize", &Hability::MinSize)
        .Field("target", &Hability::target)
        .Field("timmer", &Hability::timmer)
        .Field("normalParticles", &Hability::normalParticles)
        .Field("effectParticles", &Hability::effectParticles)
        .Required()
        .Field("toScale", &Hability::toScale)
        .Required()
        .Field("reference", &Hability::reference)
        .Required()
        .Field("currentScale", &Hability::currentScale)
        .Field("radius", &Hability::radius);
  }

 protected:
  // The blast look's own particle system, or null.
  eng::ParticleSystem* EffectSystem() const;

 private:
  void ShowCharging();
  std::vector<eng::ParticleSystem*> systems_;  // scratch of Relocate and Stop
  bool full_ = false;  // the charge was at MaxSize last frame
};

}  // namespace game
