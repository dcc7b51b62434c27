/*
 * Forwards trigger entries and exits to the two bound events, handing over the tracker that
 * reported them. It keeps no record of who is inside, and the forwarding methods do not check
 * tags: the caller picks the target with FirstTagged.
 */
#include "game/weapons/trigger_target.h"

#include <algorithm>

namespace game {

void TriggerTarget::DoAtionEnter(TriggerTracker* triggerTracker) {
  onTriggerActionEnter.Invoke(triggerTracker);
}

void TriggerTarget::DoAtionExit(TriggerTracker* triggerTracker) {
  onTriggerActionExit.Invoke(triggerTracker);
}

// Tags must match exactly, and an empty list matches nothing.
bool TriggerTarget::HasTag(const std::string& tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

TriggerTarget* TriggerTarget::FirstTagged(const eng::Entity& entity, const std::string& tag) {
  // Component order decides between several targets that share the tag.
  for (const auto& c : entity.components())
    if (auto* t = dynamic_cast<TriggerTarget*>(c.get()); t && t->HasTag(tag)) return t;
  return nullptr;
}

void TriggerTarget::Reflect(eng::Fields<TriggerTarget>& f) {
  f.Field("onTriggerActionEnter", &TriggerTarget::onTriggerActionEnter)
      .Field("onTriggerActionExit", &TriggerTarget::onTriggerActionExit)
      .Field("tags", &TriggerTarget::tags);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::TriggerTarget)
ENG_REGISTER_METHOD(game::TriggerTarget, DoAtionEnter)
ENG_REGISTER_METHOD(game::TriggerTarget, DoAtionExit)
