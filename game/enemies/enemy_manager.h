#pragma once
// EnemyManager: the one registry of the running stage's enemies. It numbers
// them, answers which live enemies lie within a radius (nearest first, ties
// in registry order) from a spatial grid kept up to date as they move, drives
// every enemy's movement from one place, counts down the timed states, tells
// the player when an enemy can hurt it or is in weapon range, and turns each
// death into the dead list, a vibration and the stage progress bar.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace game {

class EnemyData;
class Player;

class EnemyManager : public eng::Component {
  ENG_COMPONENT(EnemyManager)

 public:
  static EnemyManager* instance;

  eng::Ref<Player> player;
  std::vector<eng::Ref<EnemyData>> enemies;     // live registry, registration order
  std::vector<eng::Ref<eng::Entity>> enemiesDead;
  float totalEnemies = 0;
  bool process = false;

  void AddEnemy(eng::Entity& enemy);
  // The live enemies strictly within `range` of `position`, nearest first,
  // ties in registry order, written into `out` (cleared first; a buffer kept
  // by the caller, so a query allocates nothing once warmed up). Empty while
  // no stage runs. The pointers are valid until the registry next changes.
  void GetEnemies(eng::Vec3 position, float range, std::vector<EnemyData*>& out);
  void ClearEnemies();
  void ClearEnemiesDead();
  void StageInit();
  void StageEnd();
  void EnemyDie(const std::string& id);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  static void Reflect(eng::Fields<EnemyManager>& f);
};

}  // namespace game
