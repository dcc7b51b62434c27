/*
 * Reads layer names and layer masks from JSON and installs the names in a World's physics. Both
 * ReadField functions check the whole value first and only then set `out` to a function that
 * copies the finished result into its target, so bad content leaves `out` untouched. Names in a
 * mask become bits while reading, so later changes to the layer table do not alter it.
 */
#include "engine/physics/physics_layers.h"

#include <charconv>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {

// from_chars stops at the first character it cannot use, so the end test is what refuses "9a".
// Empty text fails with an error code, and "-1" parses but fails the range test.
bool ParseLayer(const std::string& text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size() && out >= 0 && out < 32;
}

}  // namespace

bool LayerNames::ReadField(const Json& j, ParseContext& ctx,
                           std::function<void(LayerNames&, const InstanceContext&)>& out) {
  if (!JsonIsObject(j))
    return ctx.Fail(std::string("expected an object of layer numbers to names, got ") +
                    JsonTypeName(j));
  // Starts with every name empty, so layers the object leaves out end up unnamed.
  LayerNames table;
  const bool ok = JsonForEachMember(j, [&](const std::string& key, const Json& value) {
    FieldScope scope(ctx, "[\"" + key + "\"]");
    int layer = 0;
    if (!ParseLayer(key, layer)) return ctx.Fail("a layer is a number from 0 to 31");
    if (!JsonIsString(value) || JsonString(value).empty())
      return ctx.Fail(std::string("expected the layer's name, got ") +
                      (JsonIsString(value) ? "\"\"" : JsonTypeName(value)));
    const std::string name = JsonString(value);
    // One name on two layers would make looking it up ambiguous. Unset entries are empty and
    // `name` is not, so they never match.
    for (size_t other = 0; other < table.names.size(); ++other)
      if (table.names[other] == name)
        return ctx.Fail("\"" + name + "\" already names layer " + std::to_string(other));
    table.names[static_cast<size_t>(layer)] = name;
    return true;
  });
  if (!ok) return false;
  // The table is captured by value because the function runs after this local is gone.
  out = [table](LayerNames& n, const InstanceContext&) { n = table; };
  return true;
}

void PhysicsLayers::Reflect(Fields<PhysicsLayers>& f) { f.Field("names", &PhysicsLayers::names); }

void PhysicsLayers::Install(World& world) const {
  PhysicsWorld& pw = PhysicsWorld::Of(world);
  // All 32 entries are written, empty ones too, so names from an earlier table do not linger.
  for (int i = 0; i < 32; ++i) pw.SetLayerName(i, names.names[static_cast<size_t>(i)]);
}

void PhysicsLayers::OnEnable() {
  if (World* world = World::Current()) Install(*world);
}

// Repeated layers are harmless, since bits are or-ed: [0, 9, 9] gives 1 + 512 = 513. An empty list
// gives 0, no layer at all, unlike the default value of all layers.
bool LayerMask::ReadField(const Json& j, ParseContext& ctx,
                          std::function<void(LayerMask&, const InstanceContext&)>& out) {
  if (!JsonIsArray(j))
    return ctx.Fail(std::string("expected a list of layer numbers or names, got ") + JsonTypeName(j));
  uint32_t mask = 0;
  World* world = World::Current();
  for (size_t i = 0; i < JsonSize(j); ++i) {
    FieldScope scope(ctx, "[" + std::to_string(i) + "]");
    const Json& item = JsonAt(j, i);
    int layer = -1;
    if (JsonIsString(item)) {
      const std::string name = JsonString(item);
      // Without a current World no name can be found and reading fails, while plain numbers still
      // work.
      layer = world ? PhysicsWorld::Of(*world).NameToLayer(name) : -1;
      if (layer < 0) return ctx.Fail("no layer is named \"" + name + "\" in the layer table");
    } else {
      int32_t number = -1;
      if (!ReadValue(item, ctx, number)) return false;
      if (number < 0 || number > 31) return ctx.Fail("a layer is a number from 0 to 31");
      layer = number;
    }
    // The unsigned 1 keeps the shift well defined for layer 31.
    mask |= 1u << layer;
  }
  out = [mask](LayerMask& m, const InstanceContext&) { m.value = mask; };
  return true;
}

ENG_REGISTER_ASSET(PhysicsLayers)

}  // namespace eng
