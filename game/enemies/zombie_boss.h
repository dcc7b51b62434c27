#pragma once
// ZombieBoss: calls hordes around the boss while it chases. After
// `timeToFirstSpawn` seconds of chasing the first horde is placed at a
// random point `radious` from the boss, then one every `timeBetweenSpawn`
// seconds of chasing; a point where no horde can stand is tried again with a
// new point the next frame. Time out of the chase does not count. It sits on
// the boss's body, which hides at death, so hordes stop with the boss.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace game {

class EnemyData;
class GenerateHorde;

class ZombieBoss final : public eng::Component {
  ENG_COMPONENT(ZombieBoss)

 public:
  eng::Ref<EnemyData> data;            // the boss's own record
  float timeToFirstSpawn = 3;          // seconds of chasing before the first horde
  float timeBetweenSpawn = 8;          // seconds of chasing between hordes
  eng::TemplateRef hordeSpawnPrefab;   // a GenerateHorde template
  eng::Ref<GenerateHorde> hordeSpawn;  // made at the first horde, then reused
  float radious = 6;                   // units from the boss to a horde
  std::string roarSound;               // effect at every summons
  float acum = 0;                      // seconds since the last horde

  void DoSpawn();
  eng::Vec3 RandomCircle(eng::Vec3 center, float radius);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static void Reflect(eng::Fields<ZombieBoss>& f);

 private:
  float firstSpawnConfigured_ = 0;  // a boss back from the pool waits again
};

}  // namespace game
