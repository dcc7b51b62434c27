#pragma once
// HabilityManager: the character's abilities, one per ability of the store,
// and which of them is shown (the progress record's `currentHability`). It
// gates charging and firing with `process`: set while a stage runs and
// after each blast, cleared by firing, death and the end of a stage. It
// lives among the children of the character's root entity; the player calls
// Relocate when the character is moved to a new map.
//
// A stored selection outside the list shows no ability (with one error
// line), and then every handler leaves the abilities alone.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class AudioSource;
}

namespace game {

class EnemyData;
class Hability;

class HabilityManager : public eng::Component {
  ENG_COMPONENT(HabilityManager)

 public:
  std::vector<eng::Ref<Hability>> Habilities;  // indexed by currentHability
  eng::Ref<eng::AudioSource> source;           // the blast sound; found on this entity at start
  bool process = false;                        // charging runs and "Explode" fires

  void StageInit() { process = true; }
  void PlayerDead() { process = false; }
  void StageEnd();
  void OnGoal();
  void EnemyDie(const std::string& id);
  void StartHability();
  void Explode();
  void ExpolodeEnd();
  void Alive();
  void ExpolodeAlive();
  void UpdateHability();
  void Relocate();
  void AplyHability(EnemyData& /*enemy*/) {}

  // The ability shown now, or null when the stored selection names none.
  Hability* Current() const;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(eng::Fields<HabilityManager>& f);

 private:
  bool subscribed_ = false;
};

}  // namespace game
