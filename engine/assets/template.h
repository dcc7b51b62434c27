#pragma once
// A template read and checked once: its entity hierarchy flattened into one
// node list (nested template instances and a variant's base expanded in
// place), each component with the setters of its configured fields. A variant
// compiles to the same form as a plain template, so copying one costs the
// same. Scenes use the same form with several roots.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

class Entity;
class Transform;

// Field setters read from one file; `base` is the node offset of that file's
// entities within the copy (non-zero for a nested template's own fields).
// A variant's override of a base component is one more layer.
struct FieldLayer {
  Setter<Component> apply;
  int base = 0;
};

struct TemplateComponent {
  const ComponentType* type = nullptr;
  // Applied in order: the component's own template first, then the fields
  // that variants and instances of that template override.
  std::vector<FieldLayer> layers;
};

struct TemplateNode {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
  int parent = -1;  // index into the node list; -1 for a root
  std::vector<TemplateComponent> components;
};

struct Template {
  std::string resourceName;  // "Props/Tree", or the scene name
  std::string file;          // the file it was read from, for messages
  bool isScene = false;
  // Indexed as the field setters address entities: a base's or nested
  // template's nodes keep their relative places, so entities a variant adds
  // inside its base come after them in this list.
  std::vector<TemplateNode> nodes;
  // Node indices in hierarchy order (each parent before its children,
  // children in order), the order copies are made and woken in.
  std::vector<int> creationOrder;
  const TemplateNode& root() const { return nodes.front(); }
};

// Result of a load: the value, or the one error message that explains why not.
template <class T>
struct LoadResult {
  std::shared_ptr<T> value;
  std::string error;
  explicit operator bool() const { return value != nullptr; }
  T* operator->() const { return value.get(); }
  template <class U = T>
  U& operator*() const {
    return *value;
  }
};

// The configured values of one component of a template on a fresh instance
// that belongs to no entity: references read as empty, nothing is woken.
// What load-time checks look at; `referenced`, when given, gets the node each
// reference field names.
std::unique_ptr<Component> ConfiguredCopy(const TemplateComponent& c,
                                          ReferencedNodes* referenced = nullptr);
// The same for the first component of type T in the template's node order;
// null when it has none.
template <class T>
std::unique_ptr<T> FindConfigured(const Template& t) {
  for (const TemplateNode& n : t.nodes)
    for (const TemplateComponent& c : n.components)
      if (c.type && c.type->type == typeid(T))
        return std::unique_ptr<T>(static_cast<T*>(ConfiguredCopy(c).release()));
  return nullptr;
}

// Makes a copy of the whole hierarchy in the current World: every entity and
// component first, then the fields (references point inside this copy), and
// only then creation and enable callbacks in hierarchy order. A template's
// root is named "<name>(Clone)" when `cloneName` is set; scene roots keep
// their names. `position`/`rotation`, when given, are world-space and replace
// the root's own pose. Returns the roots made.
std::vector<Entity*> InstantiateTemplate(const Template& t, Transform* parent, bool cloneName,
                                         const Vec3* position = nullptr,
                                         const Quat* rotation = nullptr);

}  // namespace eng
