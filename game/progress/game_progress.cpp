#include "game/progress/game_progress.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/preference_store.h"
#include "game/progress/progress_stream.h"

namespace game {
namespace {

eng::PreferenceStore& Store() { return eng::World::Current()->Service<eng::PreferenceStore>(); }

}  // namespace

void GameProgress::Awake() {
  ReadFlags();
  eng::PreferenceStore& store = Store();
  // A stored record that cannot be read is kept aside and the next source is
  // tried: the backup's record, then the first-run record. The flags are
  // keys of their own and stay as read. Each pass moves one step down.
  for (int attempt = 0; attempt < 3 && store.HasKey(kProgressKey); ++attempt) {
    std::string error;
    if (GetDataPlayerPref(&error)) return;
    store.FallBackKey(kProgressKey, "the saved \"progress\" is not a readable progress record: " + error);
  }
  CreateDefaultDTO();
}

void GameProgress::ReadFlags() {
  eng::PreferenceStore& store = Store();
  useVibration = store.GetInt("useVibration", 1);
  useSound = store.GetInt("useSound", 1);
  useControll = store.GetInt("useControll", 1);
  disableAdds = store.GetInt("disableAdds", 0);
}

void GameProgress::CreateDefaultDTO() {
  dataLoaded = true;
  myProgress = DTOGameProgress::FirstRun();
}

bool GameProgress::GetDataPlayerPref(std::string* error) {
  ProgressReadResult result = DecodeProgress(Store().GetString(kProgressKey));
  if (!result.ok()) {
    if (error) *error = result.error;
    return false;
  }
  myProgress = std::move(*result.progress);
  NormalizeProgress(myProgress);
  dataLoaded = true;
  return true;
}

void GameProgress::SetDataPlayerPref() {
  eng::PreferenceStore& store = Store();
  store.SetString(kProgressKey, EncodeProgress(myProgress));
  store.Flush();
}

void GameProgress::SetData() {
  eng::PreferenceStore& store = Store();
  store.SetInt("disableAdds", disableAdds);
  store.SetInt("useVibration", useVibration);
  store.SetInt("useSound", useSound);
  store.SetInt("useControll", useControll);
  SetDataPlayerPref();
}

void GameProgress::Resume() {
  // Every loss of focus or pause saved first, so this reads back the record in
  // memory. Should the stored text have gone bad meanwhile, the record in
  // memory is kept rather than replaced by a reset.
  std::string error;
  if (dataLoaded && Store().HasKey(kProgressKey) && !GetDataPlayerPref(&error))
    eng::Log::Error("the saved \"progress\" is not a readable progress record: " + error +
                    "; the record in memory is kept");
}

void GameProgress::OnApplicationFocus(bool focused) {
  if (focused)
    Resume();
  else
    SetData();
}

void GameProgress::OnApplicationPause(bool paused) {
  if (paused)
    SetData();
  else
    Resume();
}

void GameProgress::OnApplicationQuit() { SetData(); }

int GameProgress::SafeIndex(int value, int size, std::string_view what) {
  if (value >= 0 && value < size) return value;
  eng::Log::Error("the saved " + std::string(what) + " " + std::to_string(value) +
                  " is outside 0.." + std::to_string(size - 1) + "; using 0");
  return 0;
}

int GameProgress::SafeLevel(int value) {
  if (value >= 1) return value;
  eng::Log::Error("the saved currentLevel " + std::to_string(value) + " is below 1; playing level 1");
  return 1;
}

void GameProgress::Reflect(eng::Fields<GameProgress>& f) {
  f.Field("bullets", &GameProgress::bullets)
      .Field("secondWeapon", &GameProgress::secondWeapon)
      .Field("currentWeapon", &GameProgress::currentWeapon);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::GameProgress)
