#pragma once
// MapData: on every map template. It marks the player start and the goal,
// lists the map's enemy generators and says whether this is a boss map.
// Reload puts the goal and the player on their marks and lets the generators
// spawn the enemies.
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace game {

class EnemiesGeneration;

class MapData : public eng::Component {
  ENG_COMPONENT(MapData)

 public:
  bool isBoss = false;
  int levelNum = 0;  // not read by the game logic
  eng::Ref<eng::Transform> goal;
  eng::Ref<eng::Transform> initialPosition;
  std::vector<eng::Ref<EnemiesGeneration>> generators;
  eng::Ref<eng::Entity> GR;  // not read by the game logic

  void Reload();
  void ReloadPlayer();
  void ClearEnemies();
  bool IsBossStage() const { return isBoss; }

  static void Reflect(eng::Fields<MapData>& f);
};

}  // namespace game
