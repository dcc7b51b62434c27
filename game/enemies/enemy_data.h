#pragma once
// EnemyData: an enemy's registry record — its id, movement, spawner, the
// activation and kill distances, and the timed freeze, stun and paralysis
// states that abilities put on it and the registry counts down.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace game {

class EnemyMovement;
class EnemiesGeneration;

class EnemyData : public eng::Component {
  ENG_COMPONENT(EnemyData)

 public:
  struct Data {
    std::string id;                          // "e_<n>", given by the registry
    eng::Ref<EnemyMovement> movement;
    eng::Ref<EnemiesGeneration> generator;   // the spawner, or none
    float ToMoveDistance = 30;               // units; driven only while the player is nearer
    bool move = false;
    bool freeze = false;
    float freezeTime = 0;
    eng::Ref<eng::Entity> freezePart;
    bool stun = false;
    float stunTime = 0;
    eng::Ref<eng::Entity> stunPart;
    bool paralyzed = false;
    float paralyzedTime = 0;
    eng::Ref<eng::Entity> paralyzedPart;
    float distanceToKill = 0.75f;            // squared units

    void Clear();
    static void Reflect(eng::Fields<Data>& f);
  };

  Data data;

  void OnEnable() override;
  void ClearStates();
  void ShowFreeze(bool v);
  void ShowStun(bool v);
  void ShowParalyzed(bool v);

  static void Reflect(eng::Fields<EnemyData>& f);
};

}  // namespace game
