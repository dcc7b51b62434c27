#pragma once
// TriggerTracker: on an entity with a trigger collider. When a collider
// enters or leaves the trigger, it looks for the first TriggerTarget on that
// collider's entity whose tags hold its own tag, and tells both its own event
// and that target; colliders without such a target are ignored.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace eng {
class Collider;
}

namespace game {

class TriggerTracker : public eng::Component {
  ENG_COMPONENT(TriggerTracker)

 public:
  using MyColliderEvent = eng::BindableEvent<eng::Collider*>;

  std::string target;  // tag a TriggerTarget must carry
  MyColliderEvent onTriggerEnter;
  MyColliderEvent onTriggerExit;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  static void Reflect(eng::Fields<TriggerTracker>& f);
};

}  // namespace game
