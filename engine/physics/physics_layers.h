#pragma once
// The names of a game's entity layers and which of them never meet, as
// content: a data asset
//   {"type": "PhysicsLayers", "names": {"0": "Default", "9": "Enemy", "11": "Ground"},
//    "ignores": {"Enemy": ["Ground"], "Ground": ["Enemy"]}}
// Loading it installs the names into the current World's physics
// (Physics::NameToLayer, LayerToName, GetMask) and the collision matrix
// (Physics::GetIgnoreLayerCollision), so load it before content that names
// layers. "ignores" lists, by name, the layers each layer does not collide
// with; it must say each pair from both sides. And LayerMask: a mask that
// content writes as a list of layer numbers or names, [9, "Obstacle"].
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/json_access.h"
#include "engine/assets/parse_context.h"

namespace eng {

template <class T>
class Fields;
class World;

struct LayerNames {
  std::array<std::string, 32> names;  // "" for an unnamed layer

  // Keys are layer numbers 0..31, values non-empty names used once each.
  static bool ReadField(const Json& j, ParseContext& ctx,
                        std::function<void(LayerNames&, const InstanceContext&)>& out);
};

// Layer name to the names of the layers it ignores, as written; checked
// against the table's names by PhysicsLayers.
struct LayerIgnores {
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;

  static bool ReadField(const Json& j, ParseContext& ctx,
                        std::function<void(LayerIgnores&, const InstanceContext&)>& out);
};

class PhysicsLayers final : public DataAsset {
 public:
  LayerNames names;
  LayerIgnores ignores;

  // Bit M of masks[L] set: layers L and M collide.
  std::array<uint32_t, 32> CollisionMasks() const;

  static void Reflect(Fields<PhysicsLayers>& f);
  // Replaces the layer table of `world` with these names.
  void Install(World& world) const;
  void OnEnable() override;  // installs into the current World
};

struct LayerMask {
  uint32_t value = 0xffffffffu;

  // A name is looked up in the current World's layer table as the file is
  // read; one it does not know is an error.
  static bool ReadField(const Json& j, ParseContext& ctx,
                        std::function<void(LayerMask&, const InstanceContext&)>& out);
};

}  // namespace eng
