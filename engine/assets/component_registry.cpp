#include "engine/assets/component_registry.h"

#include <deque>

#include "engine/core/log.h"

namespace eng {
namespace {

// Deques keep entries in place, so pointers handed out stay valid.
std::deque<ComponentType>& Components() {
  static std::deque<ComponentType> list;
  return list;
}

std::deque<DataAssetType>& DataAssets() {
  static std::deque<DataAssetType> list;
  return list;
}

}  // namespace

const Component& ComponentType::prototype() const {
  if (!prototype_) prototype_ = std::shared_ptr<Component>(create());
  return *prototype_;
}

void ComponentRegistry::Add(ComponentType type) {
  for (ComponentType& existing : Components())
    if (existing.name == type.name) {
      // Two classes under one name would make files ambiguous; the later one
      // is a programming mistake.
      if (existing.type != type.type) Log::Error("component name registered twice: " + type.name);
      return;
    }
  Components().push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  for (const ComponentType& t : Components())
    if (t.name == name) return &t;
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
  for (const ComponentType& t : Components())
    if (t.type == type) return &t;
  return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
  std::vector<const ComponentType*> out;
  for (const ComponentType& t : Components()) out.push_back(&t);
  return out;
}

void DataAssetRegistry::Add(DataAssetType type) {
  for (DataAssetType& existing : DataAssets())
    if (existing.name == type.name) {
      if (existing.type != type.type) Log::Error("data asset name registered twice: " + type.name);
      return;
    }
  DataAssets().push_back(std::move(type));
}

const DataAssetType* DataAssetRegistry::Find(std::string_view name) {
  for (const DataAssetType& t : DataAssets())
    if (t.name == name) return &t;
  return nullptr;
}

std::vector<const DataAssetType*> DataAssetRegistry::All() {
  std::vector<const DataAssetType*> out;
  for (const DataAssetType& t : DataAssets()) out.push_back(&t);
  return out;
}

bool ReadEnabled(const Json& j, ParseContext& ctx, Setter<bool>& out) {
  const Json* value = JsonFind(j, "enabled");
  if (!value) return true;
  FieldScope scope(ctx, ".enabled");
  return ReadField<bool>(*value, ctx, out);
}

void ApplyEnabled(Component& c, const Setter<bool>& enabled, const InstanceContext& ic) {
  bool on = true;
  enabled(on, ic);
  // Before the creation callbacks this only records the flag, so a disabled
  // component wakes up but is never enabled.
  c.SetEnabled(on);
}

}  // namespace eng
