#pragma once
// TriggerTarget: on an entity that trigger zones react to. A TriggerTracker
// whose tag is among `tags` calls it on entry and exit, and it passes the
// tracker on to whatever the template bound.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class TriggerTracker;

class TriggerTarget : public eng::Component {
  ENG_COMPONENT(TriggerTarget)

 public:
  using MyTrackerEvent = eng::BindableEvent<TriggerTracker*>;

  MyTrackerEvent onTriggerActionEnter;
  MyTrackerEvent onTriggerActionExit;
  std::vector<std::string> tags;

  void DoAtionEnter(TriggerTracker* triggerTracker);
  void DoAtionExit(TriggerTracker* triggerTracker);
  bool HasTag(const std::string& tag) const;
  // The first TriggerTarget of `entity` whose tags hold `tag`, or null.
  static TriggerTarget* FirstTagged(const eng::Entity& entity, const std::string& tag);

  static void Reflect(eng::Fields<TriggerTarget>& f);
};

}  // namespace game
