#pragma once
// Goal: the long-lived goal entity. It follows the current map's goal marker
// and ends the stage when the player reaches it: "PlayerOnGoal" at once,
// "PlayerOnGoalEnd" after its celebration. On a boss map it opens only once
// every enemy is dead.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace eng {
class Animator;
class AudioSource;
}

namespace game {

class TriggerTracker;

class Goal : public eng::Component {
  ENG_COMPONENT(Goal)

 public:
  static constexpr const char* kGoalParameter = "Goal";  // bool: celebrating

  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::Entity> fireworks;
  float timeOfAnim = 2;

  void Awake() override;
  void OnDestroy() override;
  void Relocate(const std::string& v);
  // The trigger's entry and exit of the character's body.
  void PlayerOnGoal();
  void PlayerOffGoal();
  // "EnemyDie": a boss map's goal that opens under a character standing in
  // it ends the stage as an entry would.
  void EnemyDie(const std::string& id);
  void ToNextStage();
  void ForDebug(TriggerTracker* tt);

  static void Reflect(eng::Fields<Goal>& f);

 private:
  void SetGoalAnimation(bool on);
  bool IsOpen() const;
  void Open();

  bool playerInside_ = false;  // between the trigger's entry and exit
  bool opened_ = false;        // since the last relocation
};

}  // namespace game
