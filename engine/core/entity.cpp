/*
 * Keeps an entity's effective active state in step with its ancestors, and binds components to it.
 * SetActive changes the entity's own flag, then RefreshActiveInHierarchy tells the World and
 * carries the result down the subtree, parent before children. Attach links a component fully
 * before the World hears of it.
 */
#include "engine/core/entity.h"

#include <algorithm>
#include <array>

#include "engine/core/world_api.h"

namespace eng {

Entity::~Entity() = default;

void Entity::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void Entity::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Transform* parent = transform_->parent();
  RefreshActiveInHierarchy(parent ? parent->entity().activeInHierarchy() : true);
}

void Entity::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk: an entity switched off itself shields its subtree from
  // changes above.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  World& w = world();
  if (now)
    w.Activate(*this);
  else
    w.Deactivate(*this);
  // Callbacks may reparent children; walk a copy, on the stack for the usual
  // few children, so showing and hiding bodies allocates nothing.
  const std::vector<Transform*>& live = transform_->children();
  constexpr size_t kOnStack = 16;
  if (live.size() <= kOnStack) {
    std::array<Transform*, kOnStack> copy;
    const size_t n = live.size();
    std::copy(live.begin(), live.end(), copy.begin());
    // Reads the member afresh for each child, not `now`, since a callback may have toggled this
    // entity meanwhile; children moved elsewhere are skipped.
    for (size_t i = 0; i < n; ++i)
      if (copy[i]->parent() == transform_) copy[i]->entity().RefreshActiveInHierarchy(activeInHierarchy_);
    return;
  }
  std::vector<Transform*> children = live;
  for (Transform* child : children)
    if (child->parent() == transform_) child->entity().RefreshActiveInHierarchy(activeInHierarchy_);
}

Component& Entity::Attach(std::unique_ptr<Component> component, uint32_t phases) {
  // Stays valid after the move below, which hands over ownership without relocating the component.
  Component& c = *component;
  c.entity_ = this;
  c.phases_ = phases;
  componentPhases_ |= phases;
  components_.push_back(std::move(component));
  world().ComponentAttached(c);
  return c;
}

Component* Entity::GetComponentByName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

}  // namespace eng
