#pragma once
// How a surface is drawn: a shader kind, a colour and named texture slots.
//
// Sharing: renderers hold materials by shared_ptr. Editing a shared material
// changes every renderer that points at it; a renderer that wants its own look
// takes Clone() and edits the copy, which touches nothing else.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace eng {

enum class ShaderKind {
  Lit,       // directional light, ambient and shadows; "_MainTex" times colour
  Unlit,     // "_MainTex" times colour, no light
  Block,     // lit; "_Top" on faces whose world normal points up, "_Side" on
             // faces along ±x (and downward faces), "_Side2" on faces along ±z
  Particle,  // camera-facing quads, alpha blended, "_MainTex" times particle colour
  UI,        // canvas quads
};

// Decals: a decal draws only where a receiver is the nearest opaque surface,
// so a ring laid on the ground stays off the walls, the pits and the sky
// however far it reaches.
enum class DecalRole : uint8_t {
  None,
  Receiver,  // an opaque surface a decal may cover (the ground)
  Decal,     // drawn only over receivers
};

const char* DecalRoleName(DecalRole role);  // "None", "Receiver", "Decal"
std::optional<DecalRole> ParseDecalRole(std::string_view name);

const char* ShaderKindName(ShaderKind kind);  // "Lit", "Unlit", "Block", "Particle", "UI"
std::optional<ShaderKind> ParseShaderKind(std::string_view name);

inline constexpr const char* kMainTex = "_MainTex";
inline constexpr const char* kTopTex = "_Top";
inline constexpr const char* kSideTex = "_Side";
inline constexpr const char* kSide2Tex = "_Side2";

class Material {
 public:
  explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit,
                    Color color = Color::white());

  std::string name;
  ShaderKind shader;
  // Multiplies the textures; an alpha below 1 draws the surface blended after
  // the opaque ones.
  Color color;
  // Applied to mesh uvs before sampling (tiling a block texture, say).
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  DecalRole decal = DecalRole::None;

  // An empty pointer clears the slot.
  void SetTexture(std::string_view slot, std::shared_ptr<Texture> texture);
  // Null when the slot is empty.
  const std::shared_ptr<Texture>& GetTexture(std::string_view slot) const;
  bool HasTexture(std::string_view slot) const { return GetTexture(slot) != nullptr; }
  const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures() const {
    return textures_;
  }

  void SetColor(Color c);
  // Bumped by SetColor and SetTexture, for callers that cache derived data.
  uint64_t version() const { return version_; }
  // Shared by a material and its clones until one of them changes a texture:
  // materials with the same look id differ at most in colour (and in the
  // public fields, which a caller compares itself), so the backend can draw
  // them together with the colour given per instance.
  uint64_t lookId() const { return lookId_; }

  // A copy of everything (textures are shared, they are not duplicated) named
  // "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

 private:
  void Touch();

  std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
  uint64_t version_;
  uint64_t lookId_;
};

}  // namespace eng
