#pragma once
// BossDead: a burst of coins where the boss falls. It sits on an entity that
// is hidden when the boss dies (the boss's body); when it is disabled while a
// stage runs it raises "SpawnDrop" `numOfCoins` times at points of a disc
// around itself, kept at least `radious` apart. Hiding it after the stage has
// ended (the enemy going back to the pool) spawns nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace game {

class BossDead final : public eng::Component {
  ENG_COMPONENT(BossDead)

 public:
  std::string deathSound;  // effect as the boss falls
  float radious = 0.3f;   // least distance between two coins, units; also scales the burst
  int32_t numOfCoins = 10;
  eng::TemplateRef prefab;  // not used
  std::vector<eng::Vec3> useds;  // coin positions of the current burst

  void Generate();

  void Awake() override;
  void OnDisable() override;

  static void Reflect(eng::Fields<BossDead>& f);

 private:
  std::string payload_;  // kept: a burst in the fight allocates nothing
};

}  // namespace game
