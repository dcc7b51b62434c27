#pragma once
// SoundLoader: the clip library, a data asset "SoundLoader" in the resource
// folder. Each record names a clip by id, says whether it is music or an
// effect and whether it stays loaded once used; the clip itself is a WAV or
// OGG file in the resource folder.
#include <future>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/reflect.h"
#include "engine/audio/audio_clip.h"


namespace game {

class SoundLoader : public eng::DataAsset {
 public:
  enum class tipo { BG = 0, FX = 1 };

  struct sound {
    std::string id;
    tipo kind = tipo::FX;
    bool keep = false;
    std::string route;  // resource path; from the first "." on it is ignored
    static void Reflect(eng::Fields<sound>& f);
  };

  static constexpr const char* kAssetName = "SoundLoader";

  std::vector<sound> Music;
  std::map<std::string, sound> dict;
  std::map<std::string, std::shared_ptr<eng::AudioClip>> preLoad;

  // The library of the current World, loaded on first use; null (with the
  // loader's error line) when the asset is missing or broken.
  static SoundLoader* Instance();
  // The same, shared: for a holder that asks often (a lookup by name costs).
  static std::shared_ptr<SoundLoader> Shared();

  // The clip of an id: none, silently, for an id the library does not hold;
  // none with "Clip <id> not found" when its file is missing or unreadable.
  // A `keep` clip is read once and then served from `preLoad`; any other is
  // read from its file on every request. A clip that failed once is not
  // tried again, so its line is logged once.
  std::shared_ptr<eng::AudioClip> GetClip(const std::string& id);

  // A clip asked for ahead of its use (the next music track): its file is
  // read and decoded on a worker thread while the game goes on. Empty for an
  // id the library does not hold or whose clip failed before.
  struct Pending {
    std::string id;
    std::shared_ptr<eng::AudioClip> ready;     // a kept clip, served at once
    std::future<eng::AudioClipLoad> loading;  // otherwise, while it is read
    bool missing = false;                      // the record's file is not there
    bool empty() const { return !ready && !loading.valid() && !missing; }
  };
  Pending RequestClip(const std::string& id);
  // The clip of a request, as GetClip gives it (logged once when it cannot be
  // read); waits for the worker if it is not done yet.
  std::shared_ptr<eng::AudioClip> TakeClip(Pending& request);
  std::vector<std::string> GetBGs() const;
  std::vector<std::string> GetIds() const;
  // Reads every `keep` clip now, so the first request of each plays at once.
  void PreloadKept();

  void GenerateDictionary();
  void ClearPreLoad() { preLoad.clear(); }
  void OnEnable() override;

  static void Reflect(eng::Fields<SoundLoader>& f);

 private:
  // The file of a record's clip, or none.
  std::optional<std::filesystem::path> ClipFile(const sound& record) const;
  std::shared_ptr<eng::AudioClip> Finish(const sound& record, std::shared_ptr<eng::AudioClip> clip,
                                         const std::string& error);

  std::set<std::string> broken_;  // ids whose clip could not be read
};

}  // namespace game
