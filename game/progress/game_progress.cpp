#include "game/progress/game_progress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "engine/math/number_format.h"
#include "engine/core/world_api.h"
#include "engine/platform/preference_store.h"
#include "game/progress/progress_stream.h"

namespace game {
namespace {

eng::PreferenceStore& Store() { return eng::World::Current()->Service<eng::PreferenceStore>(); }

// The double nearest to the float's shortest decimal text, so a volume of
// 0.6 is saved as 0.6 and not as the float's exact 0.6000000238418579.
double AsStored(float v) {
  return eng::ParseDouble(eng::FormatFloat(v)).value_or(v);
}

// A stored number as a person reads it in an error line: a whole one with
// all its digits (-3000000000), one the store capped at the end of the
// doubles as what it was, and the rest in their shortest form.
std::string NumberText(double v) {
  if (std::fabs(v) >= std::numeric_limits<double>::max())
    return v > 0 ? "a number too large to hold" : "a negative number too large to hold";
  if (std::trunc(v) == v && std::fabs(v) < 1e18) return std::to_string(static_cast<int64_t>(v));
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return std::string(text, ec == std::errc{} ? end : text);
}

}  // namespace

void GameProgress::Awake() {
  ReadFlags();
  eng::PreferenceStore& store = Store();
  // A "progress" of a kind the store does not hold (null, true, [], {}) was
  // left out as the file was read; it is a record that cannot be read all the
  // same, and must not look like a first run.
  if (!store.HasKey(kProgressKey)) {
    if (const std::string_view kind = store.DroppedKind(kProgressKey); !kind.empty())
      store.FallBackKey(kProgressKey, "the saved \"progress\" holds " + std::string(kind) +
                                          ", not a progress record");
  }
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
  useVibration = ReadFlag("useVibration", 1);
  useSound = ReadFlag("useSound", 1);
  useControll = ReadFlag("useControll", 1);
  disableAdds = ReadFlag("disableAdds", 0);
  musicVolume = ReadVolume(kMusicVolumeKey, 1);
  effectsVolume = ReadVolume(kEffectsVolumeKey, 1);
  reduceCameraShake = ReadFlag(kReduceCameraShakeKey, 0);
  hintDragDone = ReadFlag(kHintDragKey, 0);
  hintBlastDone = ReadFlag(kHintBlastKey, 0);
}

int GameProgress::ReadFlag(std::string_view key, int def) {
  eng::PreferenceStore& store = Store();
  // A flag is a whole number. One with a fraction is no value this game ever
  // wrote: the file is kept aside for a look and the backup's value, if it
  // has one, is taken.
  const auto& entries = store.entries();
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const eng::PreferenceStore::Entry& e) { return e.key == key; });
  const double* number = it == entries.end() ? nullptr : std::get_if<double>(&it->value);
  // A whole number beyond 32 bits is a flag pushed too far, not a broken
  // file: it takes the nearest value a flag holds.
  constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  if (number && std::trunc(*number) == *number && (*number < kMin || *number > kMax)) {
    const int clamped = *number < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    eng::Log::Error("prefs: \"" + std::string(key) + "\" is " + NumberText(*number) +
                    ", outside the 32-bit integers; using " + std::to_string(clamped));
    return clamped;
  }
  if (number)
    store.FallBackKey(key, "\"" + std::string(key) + "\" holds a number with a fraction, not a flag");
  return store.GetInt(key, def);
}

float GameProgress::ReadVolume(std::string_view key, float def) {
  eng::PreferenceStore& store = Store();
  if (!store.HasKey(key)) return def;
  // The store says itself when the value is a text.
  std::optional<double> stored = store.GetNumber(key);
  if (!stored) return def;
  const double clamped = std::clamp(*stored, 0.0, 1.0);
  if (clamped != *stored)
    eng::Log::Error("prefs: \"" + std::string(key) + "\" is " + NumberText(*stored) +
                    ", outside 0..1; using " + eng::FormatFloat(static_cast<float>(clamped)));
  return static_cast<float>(clamped);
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
  ClampStored(myProgress);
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
  store.SetNumber(kMusicVolumeKey, AsStored(musicVolume));
  store.SetNumber(kEffectsVolumeKey, AsStored(effectsVolume));
  store.SetInt(kReduceCameraShakeKey, reduceCameraShake);
  store.SetInt(kHintDragKey, hintDragDone);
  store.SetInt(kHintBlastKey, hintBlastDone);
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

int32_t GameProgress::NextLevel(int32_t level) { return level < kMaxLevel ? level + 1 : kMaxLevel; }

void GameProgress::ClampStored(DTOGameProgress& p) {
  if (p.currency1 < 0) {
    eng::Log::Error("the saved currency1 " + std::to_string(p.currency1) + " is below 0; using 0");
    p.currency1 = 0;
  }
  if (p.currentLevel < 1 || p.currentLevel > kMaxLevel) {
    const int32_t level = p.currentLevel < 1 ? 1 : kMaxLevel;
    eng::Log::Error("the saved currentLevel " + std::to_string(p.currentLevel) + " is outside 1.." +
                    std::to_string(kMaxLevel) + "; using " + std::to_string(level));
    p.currentLevel = level;
  }
}

void GameProgress::Reflect(eng::Fields<GameProgress>& f) {
  f.Field("bullets", &GameProgress::bullets)
      .Field("secondWeapon", &GameProgress::secondWeapon)
      .Field("currentWeapon", &GameProgress::currentWeapon);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::GameProgress)
