#pragma once
// EnemiesGeneration: an enemy spawner of a map. When the map is (re)built it
// fills its rectangle, centred on itself, with a regular grid of enemies of
// one template taken from the object pool, column by column from the corner
// with the largest x and z, registers them with the enemy registry, and then
// hands out a fixed number of coin drops ("SpawnDrop") over their deaths,
// each death equally likely to carry one. The enemies of its previous
// generation that are still its own go back to the pool first.
//
// A spawner whose template, rectangle or spacing is missing or unusable
// spawns nothing and says so in one error line naming the map and itself.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace game {

class EnemyData;

class EnemiesGeneration : public eng::Component {
  ENG_COMPONENT(EnemiesGeneration)

 public:
  // A grid larger than this is taken for a mistake in the map, not a level.
  static constexpr double kMaxGridEnemies = 100000;

  eng::TemplateRef prefab;                                  // the enemy
  eng::PrimitiveMesh prefabMesh = eng::PrimitiveMesh::Capsule;  // editor preview only
  float prefab_radious = 1.5f;  // grid spacing between neighbours, units
  eng::Vec2 size{0, 0};         // rectangle: width along x, depth along z, units
  eng::Vec3 scale{0.6f, 0.6f, 0.6f};  // editor preview only
  int32_t drops = 0;            // coin drops still to hand out
  int32_t total = 0;            // its enemies not yet dead
  std::vector<eng::Ref<eng::Entity>> enemies;  // spawned by the last generation
  eng::Ref<eng::Entity> latest;  // first child when the last generation began

  void GenerateEnemies();
  // The registry reports the death of one of its enemies.
  void EnemyDie(EnemyData& enemy);
  // Removes every child (the holders of earlier generations).
  void ToDestroy();

  static void Reflect(eng::Fields<EnemiesGeneration>& f);

 private:
  void ReturnPrevious();
  // Empty when the spawner can generate; otherwise what is wrong with it.
  std::string Problem() const;

  std::string dropPayload_;  // kept: a death in the fight allocates nothing
};

}  // namespace game
