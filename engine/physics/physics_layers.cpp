/*
 * Reads layer names and the pairs that ignore each other from JSON, checks one against the other,
 * and installs the result in a World's physics as a name table and 32 collision masks. Each
 * ReadField parses into a local value and hands back a function that assigns it, so input that
 * fails leaves out untouched. Comparing ignores with names needs both fields, so that check is a
 * rule on the whole asset. LayerMask finds its names through the World's table, not through the
 * asset.
 */
#include "engine/physics/physics_layers.h"

#include <charconv>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/world_api.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {

// The whole text must be consumed: "9" gives 9, while "9a", " 9" and "" fail. "-1" does parse and
// is turned away by the range test, so callers can shift and index by the result.
bool ParseLayer(const std::string& text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && end == text.data() + text.size() && out >= 0 && out < 32;
}

int LayerNamed(const LayerNames& table, const std::string& name) {
  for (size_t i = 0; i < table.names.size(); ++i)
    if (table.names[i] == name) return static_cast<int>(i);
  return -1;
}

// Goes on after an entry that matches the layer but not the other name, so several entries under
// one name would count together.
bool Lists(const LayerIgnores& ignores, const std::string& layer, const std::string& other) {
  for (const auto& [name, list] : ignores.lists)
    if (name == layer)
      for (const std::string& item : list)
        if (item == other) return true;
  return false;
}

// Every name is one of the table's, and every pair is said from both sides:
// a matrix that reads differently from its two ends is a mistake, not a
// choice of which end wins.
bool CheckIgnores(const PhysicsLayers& layers, ParseContext& ctx) {
  FieldScope field(ctx, ".ignores");
  for (const auto& [name, list] : layers.ignores.lists) {
    FieldScope scope(ctx, "[\"" + name + "\"]");
    if (LayerNamed(layers.names, name) < 0)
      return ctx.Fail("no layer is named \"" + name + "\" in names");
    for (size_t i = 0; i < list.size(); ++i) {
      if (LayerNamed(layers.names, list[i]) < 0) {
        // Opened only on failure, so that the error points at the list item and not just at the
        // layer's list.
        FieldScope item(ctx, "[" + std::to_string(i) + "]");
        return ctx.Fail("no layer is named \"" + list[i] + "\" in names");
      }
      // With Enemy listing Ground, Ground's own list must hold Enemy. A layer that lists itself
      // passes, being its own other side.
      if (!Lists(layers.ignores, list[i], name))
        return ctx.Fail("\"" + name + "\" ignores \"" + list[i] + "\", but ignores[\"" + list[i] +
                        "\"] does not list \"" + name + "\": the matrix must be symmetric");
    }
  }
  return true;
}

}  // namespace

bool LayerIgnores::ReadField(const Json& j, ParseContext& ctx,
                             std::function<void(LayerIgnores&, const InstanceContext&)>& out) {
  if (!JsonIsObject(j))
    return ctx.Fail(std::string("expected an object of layer names to lists of layer names, got ") +
                    JsonTypeName(j));
  LayerIgnores read;
  const bool ok = JsonForEachMember(j, [&](const std::string& key, const Json& value) {
    FieldScope scope(ctx, "[\"" + key + "\"]");
    if (!JsonIsArray(value))
      return ctx.Fail(std::string("expected a list of layer names, got ") + JsonTypeName(value));
    std::vector<std::string> list;
    for (size_t i = 0; i < JsonSize(value); ++i) {
      FieldScope item(ctx, "[" + std::to_string(i) + "]");
      const Json& v = JsonAt(value, i);
      if (!JsonIsString(v) || JsonString(v).empty())
        return ctx.Fail(std::string("expected a layer's name, got ") +
                        (JsonIsString(v) ? "\"\"" : JsonTypeName(v)));
      list.push_back(JsonString(v));
    }
    read.lists.emplace_back(key, std::move(list));
    return true;
  });
  if (!ok) return false;
  // The function runs after this call has returned, so it holds its own copy of the lists.
  out = [read](LayerIgnores& i, const InstanceContext&) { i = read; };
  return true;
}

bool LayerNames::ReadField(const Json& j, ParseContext& ctx,
                           std::function<void(LayerNames&, const InstanceContext&)>& out) {
  if (!JsonIsObject(j))
    return ctx.Fail(std::string("expected an object of layer numbers to names, got ") +
                    JsonTypeName(j));
  LayerNames table;
  const bool ok = JsonForEachMember(j, [&](const std::string& key, const Json& value) {
    FieldScope scope(ctx, "[\"" + key + "\"]");
    int layer = 0;
    if (!ParseLayer(key, layer)) return ctx.Fail("a layer is a number from 0 to 31");
    if (!JsonIsString(value) || JsonString(value).empty())
      return ctx.Fail(std::string("expected the layer's name, got ") +
                      (JsonIsString(value) ? "\"\"" : JsonTypeName(value)));
    const std::string name = JsonString(value);
    // A name must lead to one number, since lookups stop at the first match. The name is not empty
    // here, so unnamed entries cannot match it.
    for (size_t other = 0; other < table.names.size(); ++other)
      if (table.names[other] == name)
        return ctx.Fail("\"" + name + "\" already names layer " + std::to_string(other));
    table.names[static_cast<size_t>(layer)] = name;
    return true;
  });
  if (!ok) return false;
  out = [table](LayerNames& n, const InstanceContext&) { n = table; };
  return true;
}

void PhysicsLayers::Reflect(Fields<PhysicsLayers>& f) {
  f.Field("names", &PhysicsLayers::names).Field("ignores", &PhysicsLayers::ignores).Rule(CheckIgnores);
}

// Starts with every pair colliding and clears bits for the ignored ones. With Enemy as 9 and
// Ground as 11, masks[9] becomes 0xfffff7ff and masks[11] becomes 0xfffffdff.
std::array<uint32_t, 32> PhysicsLayers::CollisionMasks() const {
  std::array<uint32_t, 32> masks;
  masks.fill(0xffffffffu);
  for (const auto& [name, list] : ignores.lists) {
    const int layer = LayerNamed(names, name);
    // Assets filled in by code may not have been through CheckIgnores; an unknown name is skipped,
    // as a negative layer could be neither index nor shift.
    if (layer < 0) continue;
    for (const std::string& other : list)
      if (const int o = LayerNamed(names, other); o >= 0) {
        // Both ends are cleared for each entry, so the matrix is symmetric even if only one side
        // lists the pair.
        masks[static_cast<size_t>(layer)] &= ~(1u << o);
        masks[static_cast<size_t>(o)] &= ~(1u << layer);
      }
  }
  return masks;
}

void PhysicsLayers::Install(World& world) const {
  PhysicsWorld& pw = PhysicsWorld::Of(world);
  // Unnamed layers are written too, which wipes names left by an earlier table. The masks below
  // likewise replace the whole matrix, including pairs set through IgnoreLayerCollision.
  for (int i = 0; i < 32; ++i) pw.SetLayerName(i, names.names[static_cast<size_t>(i)]);
  pw.SetCollisionMasks(CollisionMasks());
}

void PhysicsLayers::OnEnable() {
  if (World* world = World::Current()) Install(*world);
}

// Ors one bit per item: [9, "Obstacle"] with Obstacle on layer 12 gives 0x1200. An empty list
// gives 0, no layers, unlike the default of all. The bits are fixed here, so installing another
// table later does not change masks already read.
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
      // Without a current World there is no table, so any name fails while plain numbers still
      // work.
      layer = world ? PhysicsWorld::Of(*world).NameToLayer(name) : -1;
      if (layer < 0) return ctx.Fail("no layer is named \"" + name + "\" in the layer table");
    } else {
      int32_t number = -1;
      if (!ReadValue(item, ctx, number)) return false;
      // Keeps the shift below within 32 bits.
      if (number < 0 || number > 31) return ctx.Fail("a layer is a number from 0 to 31");
      layer = number;
    }
    mask |= 1u << layer;
  }
  out = [mask](LayerMask& m, const InstanceContext&) { m.value = mask; };
  return true;
}

ENG_REGISTER_ASSET(PhysicsLayers)

}  // namespace eng
