#pragma once
// Entity: a named node of the scene graph with a tag, a layer, an active flag,
// one Transform and any number of components. Entities are created and owned
// by the World; game code holds them through Ref<Entity>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace eng {

class Scene;

class Entity final : public Object {
 public:
  ~Entity() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  // Adds a component; its Awake and OnEnable run now when the entity is
  // active (or later, when it first becomes active).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), Component::PhasesOf<T>());
    return ref;
  }
  // For factories that know the phases (the reflection registry).
  Component& Attach(std::unique_ptr<Component> component, uint32_t phases);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  Component* GetComponentByName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The phases (kPhase* bits) of all its components together, kept as they
  // come and go: asked per collider every physics step, where walking the
  // components of thousands of entities would miss the cache each time.
  uint32_t componentPhases() const { return componentPhases_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  Entity() = default;

  void RefreshActiveInHierarchy(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t componentPhases_ = 0;
  size_t storage_ = 0;  // position in the World's entity list
};

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->entity().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void Entity::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (Transform* child : transform_->children())
    child->entity().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Entity::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (T* c = t->entity().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return entity_->GetComponent<T>();
}

}  // namespace eng
