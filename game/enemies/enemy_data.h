#pragma once
// EnemyData: an enemy's registry record — its id, movement, spawner, the
// activation and kill distances, and the timed freeze, stun and paralysis
// states that abilities put on it and the registry counts down.
#include <cstdint>
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace game {

class EnemyController;
class EnemyMovement;
class EnemiesGeneration;

class EnemyData : public eng::Component {
  ENG_COMPONENT(EnemyData)

 public:
  struct Data {
    std::string id;                          // "e_<n>", given by the registry
    eng::Ref<EnemyMovement> movement;        // may be empty: the enemy stands still
    eng::Ref<EnemiesGeneration> generator;   // the spawner, or none
    // Units; driven only while the player is nearer. Configured: the
    // registry reads it when the enemy registers.
    float ToMoveDistance = 30;
    bool move = false;
    bool freeze = false;
    float freezeTime = 0;                    // seconds left
    eng::Ref<eng::Entity> freezePart;
    bool stun = false;
    float stunTime = 0;
    eng::Ref<eng::Entity> stunPart;
    bool paralyzed = false;
    float paralyzedTime = 0;
    eng::Ref<eng::Entity> paralyzedPart;
    float distanceToKill = 0.75f;            // squared units

    // Stops the movement and ends every state; the markers stay as they are.
    void Clear();
    static void Reflect(eng::Fields<Data>& f);
  };

  Data data;

  void OnEnable() override;
  void OnDestroy() override;
  void ClearStates();
  // Show or hide a state's marker. A state is put on an enemy by setting its
  // flag and time, stopping the movement and showing the marker: showing it
  // is what has the registry count the state down.
  void ShowFreeze(bool v);
  void ShowStun(bool v);
  void ShowParalyzed(bool v);
  // The controller on the same entity, or null.
  EnemyController* controller();
  bool registered() const { return registrySlot_ >= 0; }

  static void Reflect(eng::Fields<EnemyData>& f);

 private:
  friend class EnemyManager;
  void NoteState(bool shown);
  int32_t registrySlot_ = -1;  // the registry's slot number while registered
  eng::Ref<EnemyController> controller_;
};

}  // namespace game
