/*
 * Converts shader kinds and decal roles to and from names, and keeps a material's texture slots
 * and change stamps. SetColor and SetTexture both renew the version, but only SetTexture renews
 * the look id, so a recoloured clone still groups with its source.
 */
#include "engine/render/material.h"

#include <array>
#include <atomic>

namespace eng {
namespace {

// Indexed by enum value, so the order must match ShaderKind.
constexpr std::array<const char*, 5> kShaderNames = {"Lit", "Unlit", "Block", "Particle", "UI"};
constexpr std::array<const char*, 3> kDecalNames = {"None", "Receiver", "Decal"};

// Versions and look ids share this counter, which starts at 1, so 0 is never issued.
uint64_t NextMaterialVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

}  // namespace

const char* ShaderKindName(ShaderKind kind) { return kShaderNames[static_cast<size_t>(kind)]; }

std::optional<ShaderKind> ParseShaderKind(std::string_view name) {
  for (size_t i = 0; i < kShaderNames.size(); ++i)
    if (name == kShaderNames[i]) return static_cast<ShaderKind>(i);
  return std::nullopt;
}

const char* DecalRoleName(DecalRole role) { return kDecalNames[static_cast<size_t>(role)]; }

std::optional<DecalRole> ParseDecalRole(std::string_view name) {
  for (size_t i = 0; i < kDecalNames.size(); ++i)
    if (name == kDecalNames[i]) return static_cast<DecalRole>(i);
  return std::nullopt;
}

Material::Material(std::string name_, ShaderKind shader_, Color color_)
    : name(std::move(name_)),
      shader(shader_),
      color(color_),
      version_(NextMaterialVersion()),
      lookId_(NextMaterialVersion()) {}

void Material::SetTexture(std::string_view slot, std::shared_ptr<Texture> texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->first == slot) {
      if (texture) {
        it->second = std::move(texture);
      } else {
        // Erasing invalidates the iterator, so the return below must end the loop.
        textures_.erase(it);
      }
      Touch();
      lookId_ = NextMaterialVersion();
      return;
    }
  }
  if (texture) textures_.emplace_back(std::string(slot), std::move(texture));
  // Reached when the slot was absent; even clearing such a slot renews both stamps.
  Touch();
  lookId_ = NextMaterialVersion();
}

const std::shared_ptr<Texture>& Material::GetTexture(std::string_view slot) const {
  // Static, so the returned reference outlives the call.
  static const std::shared_ptr<Texture> kNone;
  for (const auto& [slotName, tex] : textures_)
    if (slotName == slot) return tex;
  return kNone;
}

void Material::SetColor(Color c) {
  color = c;
  Touch();
}

std::shared_ptr<Material> Material::Clone() const {
  // The copy constructor carries lookId_ over; only name and version are replaced.
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  copy->version_ = NextMaterialVersion();
  return copy;
}

void Material::Touch() { version_ = NextMaterialVersion(); }

}  // namespace eng
