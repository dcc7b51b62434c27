#include "engine/core/entity.h"

#include <algorithm>

#include "engine/core/world.h"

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
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  World& w = world();
  if (now)
    w.Activate(*this);
  else
    w.Deactivate(*this);
  // Callbacks may reparent children; walk a copy.
  std::vector<Transform*> children = transform_->children();
  for (Transform* child : children)
    if (child->parent() == transform_) child->entity().RefreshActiveInHierarchy(activeInHierarchy_);
}

Component& Entity::Attach(std::unique_ptr<Component> component, uint32_t phases) {
  Component& c = *component;
  c.entity_ = this;
  c.phases_ = phases;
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
