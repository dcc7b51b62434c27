#pragma once
// MapsLoader: the map catalogue. It says which map template is played at a
// level number — a fixed list first, then boss maps every `bossFrequency`
// levels and random maps in between, each pool played through before any map
// repeats — and owns the biome: ground and face textures put on two shared
// materials, changed at the first level of every boss period and remembered in
// the progress record.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace game {

class MapsLoader : public eng::DataAsset {
 public:
  struct data {
    std::shared_ptr<eng::Texture> ground;
    std::shared_ptr<eng::Texture> face;
    static void Reflect(eng::Fields<data>& f);
  };

  static constexpr const char* kInitialFolder = "InitialMaps";
  static constexpr const char* kRandomFolder = "RandomMaps";
  static constexpr const char* kBossFolder = "BossMaps";

  std::string definedBundle;    // not read by the game logic
  std::string undefinedBundle;  // not read by the game logic
  int bossFrequency = 0;
  std::shared_ptr<eng::Material> biomeGrounds;
  std::shared_ptr<eng::Material> biomeFaces;
  std::vector<std::string> maps;
  std::vector<std::string> randomMaps;
  std::vector<std::string> BossMaps;
  std::vector<data> Biomes;
  std::vector<int> usedsRandom;
  std::vector<int> usedsBoss;
  std::map<int, std::string> dictionary;
  int last = -1;

  void Init();
  // The map template for a level; empty when the template or its MapData is
  // missing (the caller reports it), or (with an error line) for a level
  // below 1.
  eng::TemplateRef GetMap(int stage);
  void ChangeBiome();
  void AplyBiome();
  eng::TemplateRef LoadRandom();
  eng::TemplateRef LoadBoss();

  static void Reflect(eng::Fields<MapsLoader>& f);
};

}  // namespace game
