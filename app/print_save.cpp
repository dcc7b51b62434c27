#include "app/print_save.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/math/number_format.h"
#include "engine/platform/preference_store.h"
#include "game/progress/game_progress.h"

namespace app {
namespace {

// A volume as it is saved: the float's shortest text, not its exact double.
double Shortest(float v) {
  const std::string text = eng::FormatFloat(v);
  double out = v;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

}  // namespace

int PrintSave(const std::filesystem::path& dataDir) {
  // The game's own reading, on a World of its own with a store that changes
  // nothing: what is printed is what a run would start from.
  eng::World world;
  eng::PreferenceStore& store = world.Service<eng::PreferenceStore>();
  store.SetReadOnly(true);
  store.Open(dataDir);
  const game::GameProgress& g = world.CreateEntity("SaveReader").AddComponent<game::GameProgress>();

  using Source = eng::PreferenceStore::LoadSource;
  const Source source = store.SourceOf(game::GameProgress::kProgressKey);
  const std::filesystem::path from = source == Source::Main     ? store.MainPath()
                                     : source == Source::Backup ? store.BackupPath()
                                                                : std::filesystem::path();
  const game::DTOGameProgress& p = g.myProgress;
  nlohmann::ordered_json out;
  // null: no readable record anywhere, so a first run's.
  out["from"] = from.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(from.string());
  out["currentLevel"] = p.currentLevel;
  out["currency1"] = p.currency1;
  out["habilities"] = p.habilities;
  out["currentHability"] = p.currentHability;
  out["pets"] = p.pets;
  out["currentPet"] = p.currentPet;
  out["skins"] = p.skins;
  out["currentSkin"] = p.currentSkin;
  out["currentBiome"] = p.currentBiome;
  out["settings"] = {{"useVibration", g.useVibration},
                     {"useSound", g.useSound},
                     {"useControll", g.useControll},
                     {"disableAdds", g.disableAdds},
                     {"musicVolume", Shortest(g.musicVolume)},
                     {"effectsVolume", Shortest(g.effectsVolume)},
                     {"reduceCameraShake", g.reduceCameraShake}};
  const std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::printf("%s\n", text.c_str());
  return 0;
}

}  // namespace app
