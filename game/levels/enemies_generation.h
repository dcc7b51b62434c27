#pragma once
// EnemiesGeneration: an enemy generator of a map. When the map is (re)built
// it fills its rectangle with `count` enemies of its template, taken from the
// object pool at random places (the World's generator, so a seed repeats a
// level), registers them with the enemy registry and counts them down as they
// die. The enemies of its previous generation go back to the pool first.
#include <cstdint>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace game {

class EnemyData;

class EnemiesGeneration : public eng::Component {
  ENG_COMPONENT(EnemiesGeneration)

 public:
  static constexpr float kSpacing = 1.2f;  // units kept between two of its enemies
  static constexpr int kTriesPerEnemy = 12;

  eng::TemplateRef prefab;  // the enemy
  eng::Vec2 size{4, 4};     // spawn rectangle on the ground, centred here, units
  int32_t count = 0;        // enemies to place
  int32_t total = 0;        // its enemies not yet dead
  std::vector<eng::Ref<eng::Entity>> enemies;  // spawned by the last generation

  void GenerateEnemies();
  // The registry reports the death of one of its enemies.
  void EnemyDie(EnemyData& enemy);

  static void Reflect(eng::Fields<EnemiesGeneration>& f);

 private:
  void ReturnPrevious();
  eng::Vec3 PickPosition(const std::vector<eng::Vec3>& taken);
};

}  // namespace game
