#pragma once
// GameProgress: everything the game remembers between runs — the progress
// record, the four settings flags and the desktop settings — plus three run-time weapon values. It
// reads the preference store when the global entity is created and writes it
// back whenever the application loses focus, pauses or quits, when a stage
// ends (won or given up) and after each purchase, so that a crash loses at
// most the stage being played. Other
// components reach the record through GameGlobal::Instance().gameProgress and
// never keep it, since a reload on resume may replace it.
//
// Bad saves never crash or silently reset the game: a record that cannot be
// read is kept aside by the store and the game goes on from the backup's
// record, or from the first-run record; the flags and settings, read on their
// own keys, keep the values they were saved with.
#include <string>
#include <string_view>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "game/progress/dto_game_progress.h"

namespace game {

class GameProgress : public eng::Component {
  ENG_COMPONENT(GameProgress)

 public:
  static constexpr const char* kProgressKey = "progress";
  static constexpr const char* kMusicVolumeKey = "musicVolume";
  static constexpr const char* kEffectsVolumeKey = "effectsVolume";
  static constexpr const char* kReduceCameraShakeKey = "reduceCameraShake";
  static constexpr const char* kHintDragKey = "hintDragDone";
  static constexpr const char* kHintBlastKey = "hintBlastDone";
  // The highest level the game plays or stores: far beyond any player (a
  // level lasts half a minute or more), and far enough below the end of a
  // 32-bit level number that nothing near it can overflow.
  static constexpr int32_t kMaxLevel = 1'000'000;

  DTOGameProgress myProgress;
  bool dataLoaded = false;
  int disableAdds = 0;
  int useVibration = 1;
  int useSound = 1;
  int useControll = 1;
  // Desktop settings, each under a key of its own beside the flags (never in
  // the record, whose layout others read): mixer levels 0..1 of the music and
  // of the effects, and 1 to calm the camera's explosion kick.
  float musicVolume = 1;
  float effectsVolume = 1;
  int reduceCameraShake = 0;
  // The first-time hints, each 1 once its lesson was done ("hold and drag",
  // "lift to blast"): keys of their own too, so the record stays as it is.
  int hintDragDone = 0;
  int hintBlastDone = 0;
  float bullets = 250;     // ammunition of the second weapon, not stored
  int secondWeapon = 4;    // index of the second weapon carried, not stored
  int currentWeapon = 1;   // 1 while the second weapon is active, not stored

  void Awake() override;
  void CreateDefaultDTO();
  // Reads, decodes and normalises the stored record. False (with `error`
  // saying why) when the stored text was unusable; the record in memory is
  // then left as it was.
  bool GetDataPlayerPref(std::string* error = nullptr);
  void SetDataPlayerPref();
  void SetData();

  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // A stored selection is kept as stored even when out of range; every use of
  // one as an index goes through here: 0 (with an error line) when outside
  // [0, size).
  static int SafeIndex(int value, int size, std::string_view what);
  // The same for a level about to be played: one below 1 plays level 1 (with
  // an error line).
  static int SafeLevel(int value);
  // The level after `level`, never past kMaxLevel.
  static int32_t NextLevel(int32_t level);
  // A record read from storage holds what this game can hold: coins not
  // below 0 and a level in 1..kMaxLevel. Anything outside is clamped, with one
  // error line each; the file is kept as it is.
  static void ClampStored(DTOGameProgress& progress);
  // A stored volume: a number in 0..1 as it is; one outside (however large)
  // is clamped and a missing one or a text gives `def`, each with one error
  // line naming `key`.
  static float ReadVolume(std::string_view key, float def);

  static void Reflect(eng::Fields<GameProgress>& f);

 private:
  void ReadFlags();
  int ReadFlag(std::string_view key, int def);
  void Resume();
};

}  // namespace game
