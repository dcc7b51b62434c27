#pragma once
// EnemiesGeneration: an enemy generator of a map. It marks a spawn area; the
// enemies it fills the area with come with the enemy registry, so for now it
// only counts how often the map asked it to spawn.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace game {

class EnemiesGeneration : public eng::Component {
  ENG_COMPONENT(EnemiesGeneration)

 public:
  eng::Vec2 size{4, 4};  // spawn rectangle on the ground, units
  int count = 0;         // enemies to place
  int generatedTimes = 0;

  void GenerateEnemies() { ++generatedTimes; }

  static void Reflect(eng::Fields<EnemiesGeneration>& f) {
    f.Field("size", &EnemiesGeneration::size).Field("count", &EnemiesGeneration::count);
  }
};

}  // namespace game
