/*
 * Reads the progress record from a preference store, decodes it and prints it as one line of JSON.
 * Both failure paths log an error and return 1 before the printf, so stdout then carries no
 * partial object.
 */
#include "app/print_save.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "game/progress/game_progress.h"
#include "game/progress/progress_stream.h"

namespace app {
namespace {

// Puts the separator before every element but the first: {3, 5} gives "[3, 5]" and an empty vector
// gives "[]".
std::string Array(const std::vector<int32_t>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + std::to_string(v[i]);
  return s + "]";
}

}  // namespace

int PrintSave(const std::filesystem::path& dataDir) {
  eng::PreferenceStore store;
  // Set before Open, so the store is already read-only when it reaches the folder.
  store.SetReadOnly(true);
  store.Open(dataDir);
  const char* key = game::GameProgress::kProgressKey;
  if (!store.HasKey(key)) {
    eng::Log::Error("--print-save: " + (dataDir / eng::PreferenceStore::kFileName).string() +
                    " holds no \"" + key + "\"");
    return 1;
  }
  game::ProgressReadResult read = game::DecodeProgress(store.GetString(key));
  if (!read.ok()) {
    eng::Log::Error("--print-save: " + (dataDir / eng::PreferenceStore::kFileName).string() +
                    ": \"" + key + "\": " + read.error);
    return 1;
  }
  // Refers into `read`, which must stay alive until the printing is done.
  const game::DTOGameProgress& p = *read.progress;
  std::printf(
      "{\"currentLevel\": %d, \"currency1\": %d, \"habilities\": %s, \"currentHability\": %d, "
      "\"pets\": %s, \"currentPet\": %d, \"skins\": %s, \"currentSkin\": %d, "
      "\"currentBiome\": %d}\n",
      p.currentLevel, p.currency1, Array(p.habilities).c_str(), p.currentHability,
      Array(p.pets).c_str(), p.currentPet, Array(p.skins).c_str(), p.currentSkin, p.currentBiome);
  return 0;
}

}  // namespace app
