#pragma once
// EnemyAwake: lets a template wake an enemy when something enters a trigger
// zone (bound to a trigger relay's enter event), steer its body towards what
// woke it, and put it back to sleep.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Rigidbody;
}

namespace game {

class EnemiesGeneration;
class TriggerTracker;

class EnemyAwake : public eng::Component {
  ENG_COMPONENT(EnemyAwake)

 public:
  eng::Ref<eng::Rigidbody> rb;
  eng::Ref<eng::Transform> target;  // what woke the enemy, or none
  bool canMove = false;
  std::string id;                   // not read
  float speed = 7;                  // units per second
  float angularSpeed = 10;          // not read
  eng::Ref<EnemiesGeneration> generator;  // not read

  void DoAwake(TriggerTracker* tracker);
  // Heads the body for the target, slowing within the last unit.
  void UpdateMove();
  void DoSleep();
  void DoShootable(bool v);

  static void Reflect(eng::Fields<EnemyAwake>& f);
};

}  // namespace game
