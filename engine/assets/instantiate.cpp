/*
 * Builds live entities from a template in two passes: first each node gets its entity, transform
 * and default components, then the stored field layers are written over those components.
 * ConfiguredCopy runs the same layers on a lone component that has no entities to point at.
 */
#include "engine/assets/template.h"

#include "engine/core/log.h"
#include "engine/core/world_api.h"

namespace eng {

// With a null entity list, InstanceContext::At yields null for every reference. `referenced` keeps
// the named nodes instead, keyed by field addresses that mean something only while the returned
// copy lives.
std::unique_ptr<Component> ConfiguredCopy(const TemplateComponent& c, ReferencedNodes* referenced) {
  std::unique_ptr<Component> copy = c.type->create();
  for (const FieldLayer& layer : c.layers)
    if (layer.apply) layer.apply(*copy, InstanceContext{nullptr, layer.base, referenced});
  return copy;
}

std::vector<Entity*> InstantiateTemplate(const Template& t, Transform* parent, bool cloneName,
                                         const Vec3* position, const Quat* rotation) {
  World* world = World::Current();
  if (!world) {
    Log::Error("cannot instantiate " + t.resourceName + ": no World is alive");
    return {};
  }
  std::vector<Entity*> made(t.nodes.size());
  std::vector<std::vector<Component*>> components(t.nodes.size());
  std::vector<Entity*> roots;
  world->BeginConstruction();
  // Parents must precede their children in this order: made[n.parent] is dereferenced at once and
  // stays null until that node has had its turn.
  for (const int index : t.creationOrder) {
    const auto i = static_cast<size_t>(index);
    const TemplateNode& n = t.nodes[i];
    const bool isRoot = n.parent < 0;
    Transform* p = isRoot ? parent : &made[static_cast<size_t>(n.parent)]->transform();
    Entity& e = world->CreateEntity(isRoot && cloneName ? n.name + "(Clone)" : n.name, p);
    made[i] = &e;
    e.SetTag(n.tag);
    e.SetLayer(n.layer);
    // Before any component is attached, so an inactive entity's components
    // wait for their first activation.
    if (!n.active) e.SetActive(false);
    Transform& tr = e.transform();
    tr.SetLocalPosition(n.position);
    tr.SetLocalRotation(n.rotation);
    tr.SetLocalScale(n.scale);
    if (isRoot) {
      if (position) tr.SetPosition(*position);
      if (rotation) tr.SetRotation(*rotation);
      roots.push_back(&e);
    }
    for (const TemplateComponent& c : n.components)
      components[i].push_back(&e.Attach(c.type->create(), c.type->phases));
  }
  // Waits until `made` is full, so a field can refer to an entity created after its own.
  for (size_t i = 0; i < t.nodes.size(); ++i)
    for (size_t k = 0; k < t.nodes[i].components.size(); ++k) {
      const TemplateComponent& c = t.nodes[i].components[k];
      // A later layer overwrites what an earlier one set. With base 3, a reference to node 2
      // resolves to made[5].
      for (const FieldLayer& layer : c.layers)
        if (layer.apply) layer.apply(*components[i][k], InstanceContext{&made, layer.base});
    }
  world->EndConstruction();
  return roots;
}

}  // namespace eng
