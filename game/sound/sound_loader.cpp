#include "game/sound/sound_loader.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"

#include <utility>

namespace game {

SoundLoader* SoundLoader::Instance() { return Shared().get(); }

std::shared_ptr<SoundLoader> SoundLoader::Shared() {
  eng::World* world = eng::World::Current();
  if (!world) return nullptr;
  // Resources keeps the one loaded copy per World, so this is the static
  // library of the run and each test starts with a fresh one.
  return world->Service<eng::Resources>().Load<SoundLoader>(kAssetName);
}

void SoundLoader::OnEnable() {
  GenerateDictionary();
  ClearPreLoad();
}

void SoundLoader::GenerateDictionary() {
  // Every request goes by id: a record without one, or with one given
  // before, could never be asked for. It is named and left out; the first
  // record keeps its id.
  const std::string where = name().empty() ? std::string(kAssetName) : name();
  for (size_t i = 0; i < Music.size(); ++i) {
    const sound& s = Music[i];
    const std::string at = where + ": Music[" + std::to_string(i) + "]";
    if (s.id.empty())
      eng::Log::Error(at + ": the record has no id; it is left out");
    else if (!dict.emplace(s.id, s).second)
      eng::Log::Error(at + ": id \"" + s.id + "\" is given twice; the first record keeps it");
  }
}

std::optional<std::filesystem::path> SoundLoader::ClipFile(const sound& record) const {
  const std::string path = record.route.substr(0, record.route.find('.'));
  eng::World* world = eng::World::Current();
  if (!world || path.empty()) return std::nullopt;
  return world->Service<eng::Resources>().FindFile(path, {".wav", ".ogg"});
}

std::shared_ptr<eng::AudioClip> SoundLoader::Finish(const sound& record, std::shared_ptr<eng::AudioClip> clip,
                                                    const std::string& error) {
  if (!clip) {
    if (!error.empty()) eng::Log::Error(error);
    eng::Log::Error("Clip " + record.id + " not found");
    broken_.insert(record.id);
    return nullptr;
  }
  if (record.keep) preLoad[record.id] = clip;
  return clip;
}

std::shared_ptr<eng::AudioClip> SoundLoader::GetClip(const std::string& id) {
  if (auto kept = preLoad.find(id); kept != preLoad.end()) return kept->second;
  auto record = dict.find(id);
  if (record == dict.end()) return nullptr;
  // A broken clip stays broken for the run: named once, and its file is not
  // read again at every play.
  if (broken_.contains(id)) return nullptr;
  // Read straight from the file rather than through the resource cache:
  // a clip that is not kept must not stay in memory after its use.
  std::string error;
  std::shared_ptr<eng::AudioClip> clip;
  if (auto file = ClipFile(record->second))
    clip = eng::LoadAudioClip(file->string(), &error, record->second.route.substr(0, record->second.route.find('.')));
  return Finish(record->second, std::move(clip), error);
}

SoundLoader::Pending SoundLoader::RequestClip(const std::string& id) {
  Pending request;
  request.id = id;
  if (auto kept = preLoad.find(id); kept != preLoad.end()) {
    request.ready = kept->second;
    return request;
  }
  auto record = dict.find(id);
  if (record == dict.end() || broken_.contains(id)) return request;
  const std::string name = record->second.route.substr(0, record->second.route.find('.'));
  // A missing file is a failed load too, said when the clip is taken.
  if (const auto file = ClipFile(record->second))
    request.loading = eng::LoadAudioClipAsync(file->string(), name);
  else
    request.missing = true;
  return request;
}

std::shared_ptr<eng::AudioClip> SoundLoader::TakeClip(Pending& request) {
  if (request.ready) return std::exchange(request.ready, nullptr);
  auto record = dict.find(request.id);
  if (record == dict.end()) return nullptr;
  if (std::exchange(request.missing, false)) return Finish(record->second, nullptr, "");
  if (!request.loading.valid()) return nullptr;
  eng::AudioClipLoad loaded = request.loading.get();
  return Finish(record->second, std::move(loaded.clip), loaded.error);
}

std::vector<std::string> SoundLoader::GetBGs() const {
  std::vector<std::string> ids;
  for (const sound& s : Music)
    if (s.kind == tipo::BG) ids.push_back(s.id);
  return ids;
}

std::vector<std::string> SoundLoader::GetIds() const {
  std::vector<std::string> ids;
  for (const sound& s : Music)
    if (s.kind == tipo::FX) ids.push_back(s.id);
  return ids;
}

void SoundLoader::PreloadKept() {
  for (const sound& s : Music)
    if (s.keep) GetClip(s.id);
}

void SoundLoader::sound::Reflect(eng::Fields<sound>& f) {
  f.Field("id", &sound::id)
      .Enum("kind", &sound::kind, {{"BG", tipo::BG}, {"FX", tipo::FX}})
      .Field("keep", &sound::keep)
      .Field("route", &sound::route);
}

void SoundLoader::Reflect(eng::Fields<SoundLoader>& f) {
  f.Field("Music", &SoundLoader::Music);
}

// Registered by its plain name, the "type" that data files give.
ENG_REGISTER_ASSET(SoundLoader)

}  // namespace game
