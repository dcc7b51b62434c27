#include "game/sound/sound_loader.h"

#include "engine/assets/parse_context.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

SoundLoader* SoundLoader::Instance() {
  eng::World* world = eng::World::Current();
  if (!world) return nullptr;
  // Resources keeps the one loaded copy per World, so this is the static
  // library of the run and each test starts with a fresh one.
  return world->Service<eng::Resources>().Load<SoundLoader>(kAssetName).get();
}

void SoundLoader::OnEnable() {
  GenerateDictionary();
  ClearPreLoad();
}

void SoundLoader::GenerateDictionary() {
  // Ids are unique; should one repeat, the first record keeps it.
  for (const sound& s : Music) dict.emplace(s.id, s);
}

std::shared_ptr<eng::AudioClip> SoundLoader::GetClip(const std::string& id) {
  if (auto kept = preLoad.find(id); kept != preLoad.end()) return kept->second;
  auto record = dict.find(id);
  if (record == dict.end()) return nullptr;
  const std::string& route = record->second.route;
  const std::string path = route.substr(0, route.find('.'));
  std::shared_ptr<eng::AudioClip> clip;
  eng::World* world = eng::World::Current();
  if (world && !path.empty()) {
    // Read straight from the file rather than through the resource cache:
    // a clip that is not kept must not stay in memory after its use.
    if (auto file = world->Service<eng::Resources>().FindFile(path, {".wav", ".ogg"})) {
      std::string error;
      clip = eng::LoadAudioClip(file->string(), &error, path);
      if (!clip) eng::Log::Error(error);
    }
  }
  if (!clip) {
    eng::Log::Error("Clip " + id + " not found");
    return nullptr;
  }
  if (record->second.keep) preLoad[id] = clip;
  return clip;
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

namespace {

// Every request goes by id, so an id given twice would hide a record.
bool CheckUniqueIds(const SoundLoader& l, eng::ParseContext& ctx) {
  eng::FieldScope scope(ctx, "Music");
  for (size_t i = 0; i < l.Music.size(); ++i) {
    if (l.Music[i].id.empty()) return ctx.Fail("record " + std::to_string(i) + " has no id");
    for (size_t j = 0; j < i; ++j)
      if (l.Music[j].id == l.Music[i].id)
        return ctx.Fail("id \"" + l.Music[i].id + "\" is given twice (records " +
                        std::to_string(j) + " and " + std::to_string(i) + ")");
  }
  return true;
}

}  // namespace

void SoundLoader::Reflect(eng::Fields<SoundLoader>& f) {
  f.Field("Music", &SoundLoader::Music).Rule(CheckUniqueIds);
}

// Registered by its plain name, the "type" that data files give.
ENG_REGISTER_ASSET(SoundLoader)

}  // namespace game
