#pragma once
// The registry of component and data asset classes that files may name. Each
// entry knows how to make the class, which callbacks it takes part in, and how
// to read its declared fields. Registration happens in static initialisers
// (ENG_REGISTER_COMPONENT / ENG_REGISTER_ASSET in the class's .cpp), before
// main; lookups after that are read-only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"

namespace eng {

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  uint32_t phases = 0;
  std::function<std::unique_ptr<Component>()> create;
  // Reads one component entry of a template (the JSON object; "type" skipped).
  std::function<bool(const Json&, ParseContext&, Setter<Component>&)> read;
  // The class's whole-object rules (Fields::Rule) on a configured copy; empty
  // when it declares none.
  std::function<bool(const Component&, ParseContext&)> check;
  // A default instance, never attached, for "is this a C" checks.
  const Component& prototype() const;

 private:
  mutable std::shared_ptr<Component> prototype_;
};

struct DataAssetType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<DataAsset>()> create;
  std::function<bool(const Json&, ParseContext&, Setter<DataAsset>&)> read;
};

class ComponentRegistry {
 public:
  static void Add(ComponentType type);
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(std::type_index type);
  static std::vector<const ComponentType*> All();
};

class DataAssetRegistry {
 public:
  static void Add(DataAssetType type);
  static const DataAssetType* Find(std::string_view name);
  static std::vector<const DataAssetType*> All();
};

// Every component entry may carry "enabled": false; the copy's component then
// starts disabled (set before its creation callbacks run). Empty `out` when
// the key is absent.
bool ReadEnabled(const Json& j, ParseContext& ctx, Setter<bool>& out);
void ApplyEnabled(Component& c, const Setter<bool>& enabled, const InstanceContext& ic);

template <class T>
bool RegisterComponent() {
  static_assert(std::is_base_of_v<Component, T>, "ENG_REGISTER_COMPONENT needs a Component");
  ComponentType t;
  t.name = std::string(T::kTypeName);
  t.type = typeid(T);
  t.phases = Component::PhasesOf<T>();
  t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  t.read = [](const Json& j, ParseContext& ctx, Setter<Component>& out) {
    Setter<T> inner;
    if (!ReadObject<T>(j, ctx, inner, {"type", "enabled"})) return false;
    Setter<bool> enabled;
    if (!ReadEnabled(j, ctx, enabled)) return false;
    out = [inner = std::move(inner), enabled = std::move(enabled)](Component& c,
                                                                   const InstanceContext& ic) {
      inner(static_cast<T&>(c), ic);
      if (enabled) ApplyEnabled(c, enabled, ic);
    };
    return true;
  };
  if (!FieldsOf<T>().rules().empty())
    t.check = [](const Component& c, ParseContext& ctx) {
      for (const auto rule : FieldsOf<T>().rules())
        if (!rule(static_cast<const T&>(c), ctx)) return false;
      return true;
    };
  ComponentRegistry::Add(std::move(t));
  return true;
}

template <class T>
bool RegisterDataAsset(std::string_view name) {
  static_assert(std::is_base_of_v<DataAsset, T>, "ENG_REGISTER_ASSET needs a DataAsset");
  DataAssetType t;
  t.name = std::string(name);
  t.type = typeid(T);
  t.create = [] { return std::shared_ptr<DataAsset>(std::make_shared<T>()); };
  t.read = [](const Json& j, ParseContext& ctx, Setter<DataAsset>& out) {
    Setter<T> inner;
    if (!ReadObject<T>(j, ctx, inner, {"type"})) return false;
    if (!FieldsOf<T>().rules().empty()) {
      // Whole-object rules see the file's values on a copy of their own, so
      // a broken file is refused before anything of it is used.
      T probe;
      inner(probe, InstanceContext{});
      for (const auto rule : FieldsOf<T>().rules())
        if (!rule(probe, ctx)) return false;
    }
    out = [inner = std::move(inner)](DataAsset& a, const InstanceContext& ic) {
      inner(static_cast<T&>(a), ic);
    };
    return true;
  };
  DataAssetRegistry::Add(std::move(t));
  return true;
}

}  // namespace eng

#define ENG_ASSETS_CONCAT_(a, b) a##b
#define ENG_ASSETS_CONCAT(a, b) ENG_ASSETS_CONCAT_(a, b)

// In the component's .cpp: makes the class known to templates and scenes.
#define ENG_REGISTER_COMPONENT(Type)                              \
  namespace {                                                     \
  [[maybe_unused]] const bool ENG_ASSETS_CONCAT(engRegistered_, __LINE__) = \
      ::eng::RegisterComponent<Type>();                           \
  }

// In a data asset's .cpp: makes the class a valid "type" of data files.
#define ENG_REGISTER_ASSET(Type)                                  \
  namespace {                                                     \
  [[maybe_unused]] const bool ENG_ASSETS_CONCAT(engRegistered_, __LINE__) = \
      ::eng::RegisterDataAsset<Type>(#Type);                      \
  }
