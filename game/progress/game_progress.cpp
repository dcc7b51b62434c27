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
  // A stored record that cannot be read is set aside and the next source is
  // tried: the backup, then the first-run record. Each pass removes a file.
  for (int attempt = 0; attempt < 3 && store.HasKey(kProgressKey); ++attempt) {
    if (GetDataPlayerPref()) return;
    ReadFlags();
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

bool GameProgress::GetDataPlayerPref() {
  eng::PreferenceStore& store = Store();
  ProgressReadResult result = DecodeProgress(store.GetString(kProgressKey));
  if (!result.ok()) {
    std::string reason = "the saved \"progress\" is not a readable progress record: " + result.error;
    store.QuarantineCurrent(reason);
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
  if (dataLoaded && Store().HasKey(kProgressKey)) GetDataPlayerPref();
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
