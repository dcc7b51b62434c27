#pragma once
// A template read and checked once: its entity hierarchy flattened in
// creation order (a parent always before its children, nested template
// instances expanded in place), each component with the setters of its
// configured fields. Scenes use the same form with several roots.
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
struct FieldLayer {
  Setter<Component> apply;
  int base = 0;
};

struct TemplateComponent {
  const ComponentType* type = nullptr;
  // Applied in order: the component's own template first, then the fields an
  // instance of that template overrides.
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
  std::vector<TemplateNode> nodes;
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
