/*
 * Turns a template name stored in a field into a loaded template or a copy in the current World.
 * Reading a field only checks that the name exists; Get and Instantiate load it through Resources.
 * Both Instantiate forms share one helper, where null pose pointers keep the root's own pose.
 */
#include "engine/assets/template_ref.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"

namespace eng {

TemplateRef::TemplateRef(std::string name) : name_(StripAssetPrefix(name)) {}

const Template* TemplateRef::Get() const {
  World* world = World::Current();
  if (!world || name_.empty()) return nullptr;
  // The result's shared pointer dies here, so the raw pointer relies on the share Resources
  // caches.
  return world->Service<Resources>().LoadTemplate(name_).value.get();
}

Entity* TemplateRef::Instantiate(Vec3 position, Quat rotation, Transform* parent) const {
  return eng::Instantiate(*this, position, rotation, parent);
}

Entity* TemplateRef::Instantiate(Transform* parent) const { return eng::Instantiate(*this, parent); }

bool TemplateRef::ReadField(const Json& j, ParseContext& ctx, Setter<TemplateRef>& out) {
  // Null or "" still yields a setter, so a variant's layer can clear a reference its base set.
  if (JsonIsNull(j) || (JsonIsString(j) && JsonString(j).empty())) {
    out = [](TemplateRef& m, const InstanceContext&) { m = TemplateRef(); };
    return true;
  }
  if (!JsonIsString(j))
    return ctx.Fail(std::string("expected a template name \"@Folder/Name\", got ") + JsonTypeName(j));
  TemplateRef value(JsonString(j));
  if (!ctx.TemplateExists(value.name()))
    return ctx.Fail("unknown template \"@" + value.name() + "\"");
  // Captured by value because the setter runs later, when copies are made.
  out = [value](TemplateRef& m, const InstanceContext&) { m = value; };
  return true;
}

namespace {

Entity* InstantiateRef(const TemplateRef& ref, const Vec3* position, const Quat* rotation,
                       Transform* parent) {
  World* world = World::Current();
  if (!world) return nullptr;
  if (ref.empty()) {
    Log::Error("Instantiate: the template reference is empty");
    return nullptr;
  }
  // Holding the result keeps the template alive while its nodes are copied.
  LoadResult<const Template> t = world->Service<Resources>().LoadTemplate(ref.name());
  if (!t) return nullptr;
  std::vector<Entity*> roots = InstantiateTemplate(*t, parent, true, position, rotation);
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace

Entity* Instantiate(const TemplateRef& ref, Vec3 position, Quat rotation, Transform* parent) {
  return InstantiateRef(ref, &position, &rotation, parent);
}

Entity* Instantiate(const TemplateRef& ref, Transform* parent) {
  return InstantiateRef(ref, nullptr, nullptr, parent);
}

}  // namespace eng
