// A JSON content file other than a template: a data asset ({"type":
// "MapsLoader", ...}, the layer table), a material, a mixer file. Each is
// loaded by name through Resources, by the reader the game uses for its kind,
// with every data asset class of the game registered and the game's content
// as further resource roots, so the names a file gives ("@Materials/...",
// "@Data/MapsLoader") resolve as they do in a run. The game tells the kinds
// apart by a top-level member; here every input meets every reader. Errors
// are expected; a crash, a hang or a sanitizer report is not.
//
// Properties: a file that fails says why, naming the file; what loads is
// whole: a data asset of a registered class under its name, a layer table
// of distinct names that the physics then knows, a material of a known
// shader with a finite colour, a mixer file that a mixer takes, a difficulty
// table of sound rows.
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world_api.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "game/levels/difficulty.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void CheckFailure(eng::Resources& resources) {
  FUZZ_CHECK(resources.lastError().find("Fuzzed") != std::string::npos);
  eng::Log::Info(resources.lastError());  // seen with ZS_FUZZ_LOG=1
}

void ReadDataAsset(eng::World& world, eng::Resources& resources) {
  std::shared_ptr<eng::DataAsset> asset = resources.Load<eng::DataAsset>("Fuzzed");
  if (!asset) return CheckFailure(resources);
  FUZZ_CHECK(asset->name() == "Fuzzed");
  FUZZ_CHECK(eng::DataAssetRegistry::Find(asset->typeName()) != nullptr);
  // A difficulty table that loads scales by finite factors of 0 or more, on
  // level ranges that run forwards and never overlap.
  if (auto* table = dynamic_cast<game::Difficulty*>(asset.get())) {
    const auto& rows = table->table.rows;
    for (size_t i = 0; i < rows.size(); ++i) {
      const game::DifficultyRow& r = rows[i];
      FUZZ_CHECK(r.from >= 1 && r.from <= r.to);
      for (float f : {r.spawnerCount, r.zombieLife, r.zombieSpeed, r.hordeSize}) FUZZ_CHECK(std::isfinite(f) && f >= 0);
      for (size_t k = 0; k < i; ++k) FUZZ_CHECK(r.to < rows[k].from || rows[k].to < r.from);
      FUZZ_CHECK(table->For(r.from) == r.scale());
    }
  }
  if (auto* layers = dynamic_cast<eng::PhysicsLayers*>(asset.get())) {
    // Enabling it installed the table into the current World.
    const eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(world);
    for (int i = 0; i < 32; ++i) {
      const std::string& name = layers->names.names[static_cast<size_t>(i)];
      FUZZ_CHECK(physics.LayerToName(i) == name);
      if (!name.empty()) FUZZ_CHECK(physics.NameToLayer(name) == i);
    }
  }
}

void ReadMaterial(eng::World&, eng::Resources& resources) {
  std::shared_ptr<eng::Material> material = resources.Load<eng::Material>("Fuzzed");
  if (!material) return CheckFailure(resources);
  FUZZ_CHECK(eng::ParseShaderKind(eng::ShaderKindName(material->shader)) == material->shader);
  const eng::Color c = material->color;
  FUZZ_CHECK(std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a));
  for (const auto& [slot, texture] : material->textures()) FUZZ_CHECK(texture != nullptr);
}

void ReadMixer(eng::World&, eng::Resources& resources) {
  std::shared_ptr<eng::AudioMixerConfig> config = resources.Load<eng::AudioMixerConfig>("Fuzzed");
  if (!config) return CheckFailure(resources);
  eng::AudioMixer mixer;
  FUZZ_CHECK(mixer.Configure(*config, nullptr));
  for (const auto& group : config->groups) FUZZ_CHECK(mixer.HasGroup(group.name));
}

// One line per kind of file; a new reader of content joins here.
constexpr void (*kReaders[])(eng::World&, eng::Resources&) = {ReadDataAsset, ReadMaterial,
                                                               ReadMixer};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  const std::filesystem::path file = fuzz::ScratchDir() / "Fuzzed.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A World of its own per input: Resources keeps what it loaded by name, and
  // a layer table that loads is installed into the World.
  eng::World world(1);
  eng::Resources& resources = world.Service<eng::Resources>();
  resources.SetRoots({fuzz::ScratchDir(), std::filesystem::path(ZS_ASSETS_DIR) / "Resources",
                      ZS_GENERATED_DIR});
  for (auto* read : kReaders) read(world, resources);
  return 0;
}
