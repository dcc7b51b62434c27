#pragma once
// HabilityGlobal: the one kind of blast, configured per ability by its flags.
// A wave spreads from the ability over half a second; every frame it freezes,
// stuns, paralyses and damages the live enemies inside it (again on each
// pass, so times restart and enemies near the centre are hit more often).
// Once the blast look has stopped it may leave a ring of objects that
// disappear `timeToDisapear` seconds later, and it raises "ExplodeEnd".
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/abilities/hability.h"

namespace game {

class EnemyData;

class HabilityGlobal : public Hability {
  ENG_COMPONENT(HabilityGlobal)

 public:
  // The objects one blast left, and the seconds they have left.
  struct PlacedGroup {
    float remaining = 0;
    std::vector<eng::Ref<eng::Entity>> objects;
  };

  static constexpr const char* kDamageSource = "Hability";

  bool canDamage = false;
  float damageRadius = 0;  // damage reach as a factor of the blast radius
  float damage = 5;        // per hit
  bool canStun = false;
  float stunTime = 0;      // seconds
  bool canParalyze = false;
  float paralyzeTime = 0;  // seconds
  bool canFreeze = false;
  float freezeTime = 0;    // seconds
  bool canSpawn = false;
  std::vector<eng::TemplateRef> prefabsPool;  // picked at random for the ring of objects
  float spawnDistance = 0;                    // units between two objects of the ring
  float timeToDisapear = 0;                   // seconds the objects of one blast stay
  std::vector<PlacedGroup> prefabs;           // one per blast whose objects still stand

  eng::Sequence WaitingExplode(float r) override;

  void Update() override;
  void OnDisable() override;

  static void Reflect(eng::Fields<HabilityGlobal>& f);

 private:
  // Puts the blast's states and damage on the live enemies within `q`;
  // damage only within the squared distance `reach2`.
  void Pass(float q, float reach2);
  void PlaceCircle(float r);
  void Destroy(PlacedGroup& group) const;

  std::vector<EnemyData*> found_;  // kept, so a pass allocates nothing
};

}  // namespace game
