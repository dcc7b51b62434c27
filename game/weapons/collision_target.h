#pragma once
// CollisionTarget: marks something bullets and particles can strike. A relay
// reacts only when the target's tags hold the relay's own tag, and then
// passes the hit on to whatever the template bound.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "game/weapons/hit_event.h"

namespace game {

class CollisionTarget : public eng::Component {
  ENG_COMPONENT(CollisionTarget)

 public:
  using MyTrackerEvent = HitEvent;

  MyTrackerEvent onCollisionAction;
  std::vector<std::string> tags;

  void DoAtionEnter(const std::string& tag, float value, eng::Vec3 intersection);
  bool HasTag(const std::string& tag) const;
  // The first CollisionTarget of `entity` whose tags hold `tag`, or null.
  static CollisionTarget* FirstTagged(const eng::Entity& entity, const std::string& tag);

  static void Reflect(eng::Fields<CollisionTarget>& f);
};

}  // namespace game
