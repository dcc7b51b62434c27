#include "game/levels/maps_loader.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace game {
namespace {

// Returns a reference, so ChangeBiome writes straight into the progress record.
DTOGameProgress& Progress() { return GameGlobal::Instance().gameProgress->myProgress; }

// A map template by folder and name; empty when it is missing, broken or has
// no MapData on its root (the loader has logged why).
eng::TemplateRef LoadMap(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  auto loaded = eng::World::Current()->Service<eng::Resources>().LoadTemplate(path);
  if (!loaded) return {};
  for (const auto& c : loaded->root().components)
    if (c.type && c.type->name == "MapData") return eng::TemplateRef(path);
  eng::Log::Error("map template " + path + " has no MapData on its root");
  return {};
}

bool Contains(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

void MapsLoader::Init() {
  // -1 matches no biome index, so the next AplyBiome puts the remembered biome on the materials.
  last = -1;
  usedsBoss.clear();
  usedsRandom.clear();
  dictionary.clear();
  for (size_t i = 0; i < maps.size(); ++i) dictionary[static_cast<int>(i)] = maps[i];
}

eng::TemplateRef MapsLoader::GetMap(int stage) {
  // Levels are 1-based; below that there is no map (and stage - 1 could wrap).
  if (stage < 1) {
    eng::Log::Error("MapsLoader: there is no level " + std::to_string(stage));
    return {};
  }
  eng::TemplateRef tpl;
  // Keys are 0-based and levels 1-based: with three fixed maps, levels 1 to 3 are found here and
  // level 4 is the first to be drawn.
  auto fixed = dictionary.find(stage - 1);
  if (fixed != dictionary.end()) {
    tpl = LoadMap(kInitialFolder, fixed->second);
  } else {
    const int n = bossFrequency;
    // The level's place in its boss period. With a frequency of 5, level 10 gives 0 (boss), 11
    // gives 1 (new biome, random map) and 12 gives 2 (random map). A frequency of 0 would divide
    // by zero, so the level itself is used and no boss map comes up. Levels in the fixed list skip
    // this, so they never change the biome.
    const int r = n == 0 ? stage : stage - (stage / n) * n;  // truncating, as C does
    if (r == 1) {
      ChangeBiome();
      AplyBiome();
    }
    tpl = r == 0 ? LoadBoss() : LoadRandom();
  }
  // Needed for the levels that change no biome: after Init the materials must still receive the
  // remembered one.
  AplyBiome();
  return tpl;
}

void MapsLoader::ChangeBiome() {
  const int count = static_cast<int>(Biomes.size());
  // With a single biome the loop below could never find a different one and would not end.
  if (count == 1) return;
  if (count == 0) {
    eng::Log::Error("MapsLoader has no biomes; the biome stays as it is");
    return;
  }
  DTOGameProgress& p = Progress();
  // Keeps the old index; the loop draws a different one, so AplyBiome sees a change and does not
  // return early.
  last = p.currentBiome;
  eng::Random& random = eng::World::Current()->random();
  int b;
  do {
    b = random.Range(0, count);
  } while (b == p.currentBiome);
  p.currentBiome = b;
}

void MapsLoader::AplyBiome() {
  DTOGameProgress& p = Progress();
  if (p.currentBiome == last || Biomes.empty()) return;
  // The index comes from the progress record and may not fit the present list, so it passes
  // through SafeIndex before it is used.
  const int index = GameProgress::SafeIndex(p.currentBiome, static_cast<int>(Biomes.size()),
                                            "currentBiome");
  const data& d = Biomes[static_cast<size_t>(index)];
  if (biomeGrounds) biomeGrounds->SetTexture("_Top", d.ground);
  if (biomeFaces) {
    biomeFaces->SetTexture("_Top", d.ground);
    biomeFaces->SetTexture("_Side", d.face);
    biomeFaces->SetTexture("_Side2", d.face);
  }
}

eng::TemplateRef MapsLoader::LoadRandom() {
  const int count = static_cast<int>(randomMaps.size());
  if (count == 0) {
    eng::Log::Error("MapsLoader has no random maps");
    return {};
  }
  eng::Random& random = eng::World::Current()->random();
  int a = random.Range(0, count);
  // Once every index is used, the history must be emptied before the redraw loop, which otherwise
  // would never end. With 3 maps and 2 and 0 used, it draws until it gets 1; the next call starts
  // a new round, where 1 may come again at once.
  if (static_cast<int>(usedsRandom.size()) >= count) usedsRandom.clear();
  while (Contains(usedsRandom, a)) a = random.Range(0, count);
  // Recorded before loading, so a template that fails to load is not drawn again in the same
  // round.
  usedsRandom.push_back(a);
  return LoadMap(kRandomFolder, randomMaps[static_cast<size_t>(a)]);
}

// Works like LoadRandom but with its own history, so boss and random rounds do not affect each
// other.
eng::TemplateRef MapsLoader::LoadBoss() {
  const int count = static_cast<int>(BossMaps.size());
  if (count == 0) {
    eng::Log::Error("MapsLoader has no boss maps");
    return {};
  }
  eng::Random& random = eng::World::Current()->random();
  int a = random.Range(0, count);
  // The history is cleared only when it holds exactly every boss map; it can
  // hold no more, since each entry is a distinct index.
  if (static_cast<int>(usedsBoss.size()) == count) usedsBoss.clear();
  while (Contains(usedsBoss, a)) a = random.Range(0, count);
  usedsBoss.push_back(a);
  const std::string& name = BossMaps[static_cast<size_t>(a)];
  eng::Log::Error(name);
  return LoadMap(kBossFolder, name);
}

namespace {
bool AtLeastOne(int32_t v) { return v >= 1; }
}  // namespace

void MapsLoader::data::Reflect(eng::Fields<data>& f) {
  f.Field("ground", &data::ground).Field("face", &data::face);
}

void MapsLoader::Reflect(eng::Fields<MapsLoader>& f) {
  f.Field("definedBundle", &MapsLoader::definedBundle)
      .Field("undefinedBundle", &MapsLoader::undefinedBundle)
      .Field("bossFrequency", &MapsLoader::bossFrequency)
      // 0 would never give a boss level and a negative period would make
      // every random level one: neither is a period.
      .Required()
      .Check(AtLeastOne, "must be 1 or more (every how many levels a boss map comes)")
      .Field("biomeGrounds", &MapsLoader::biomeGrounds)
      .Field("biomeFaces", &MapsLoader::biomeFaces)
      .Field("maps", &MapsLoader::maps)
      .Field("randomMaps", &MapsLoader::randomMaps)
      .Field("BossMaps", &MapsLoader::BossMaps)
      .Field("Biomes", &MapsLoader::Biomes);
}

// Registered by its plain name, the "type" that data files give.
ENG_REGISTER_ASSET(MapsLoader)

}  // namespace game
