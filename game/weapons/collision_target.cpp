/*
 * Passes hits on to the bound event and answers tag queries. DoAtionEnter does no filtering
 * itself, so callers must check the tag first, with HasTag or FirstTagged.
 */
#include "game/weapons/collision_target.h"

#include <algorithm>

namespace game {

void CollisionTarget::DoAtionEnter(const std::string& tag, float value, eng::Vec3 intersection) {
  onCollisionAction.Invoke(tag, value, intersection);
}

bool CollisionTarget::HasTag(const std::string& tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

CollisionTarget* CollisionTarget::FirstTagged(const eng::Entity& entity, const std::string& tag) {
  // Walks all components because an entity may carry several targets with different tags; the
  // earliest match wins.
  for (const auto& c : entity.components())
    if (auto* t = dynamic_cast<CollisionTarget*>(c.get()); t && t->HasTag(tag)) return t;
  return nullptr;
}

void CollisionTarget::Reflect(eng::Fields<CollisionTarget>& f) {
  f.Field("onCollisionAction", &CollisionTarget::onCollisionAction).Field("tags", &CollisionTarget::tags);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::CollisionTarget)
ENG_REGISTER_METHOD(game::CollisionTarget, DoAtionEnter)
