/*
 * Turns content names into loaded values, keeping one answer per name, whether value or error, in
 * a map for each sort of content. A load looks in its map, finds and reads the file, stores the
 * entry and hands it to Answer, which reports failures. Readers receive this same object and may
 * call back into it, so loading_ holds the keys in progress to stop cycles. Set the roots and
 * scenes folder before the first load, since a stored answer, even a failure, is not looked up
 * again.
 */
#include "engine/assets/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/template_reader.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"

namespace eng {

namespace fs = std::filesystem;

// The loader is installed only if a World is current at the time of the call. It captures nothing
// and fetches the service from the World it is given.
void Resources::SetScenesDir(fs::path dir) {
  scenesDir_ = std::move(dir);
  if (World* world = World::Current())
    world->SetSceneLoader([](World& w, Scene& scene) {
      return w.Service<Resources>().LoadSceneInto(w, scene);
    });
}

std::vector<std::string> Resources::List(std::string_view folder) const {
  std::vector<std::string> out;
  for (const fs::path& root : roots_) {
    std::error_code ec;
    const fs::path dir = root / folder;
    // A root without this folder sets `ec` and is skipped, so folders need not exist in every
    // root.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // Only the last ending is dropped: "a.b.json" is listed as "a.b".
      std::string name = it->path().stem().string();
      out.push_back(folder.empty() ? name : std::string(folder) + "/" + name);
    }
  }
  std::sort(out.begin(), out.end());
  // std::unique removes only neighbouring duplicates, so the sort has to come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool Resources::Exists(std::string_view name) const {
  const fs::path rel(name);
  for (const fs::path& root : roots_) {
    std::error_code ec;
    const fs::path dir = (root / rel).parent_path();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().stem() == rel.filename() && it->is_regular_file(ec)) return true;
  }
  return false;
}

// The check works on the normalised path: "a/../b" becomes "b" and passes, while "a/../../b"
// becomes "../b" and is refused. A leading slash is refused because joining such a path to a root
// would discard the root.
std::optional<fs::path> Resources::FindFile(std::string_view name,
                                            const std::vector<std::string>& endings) const {
  // Names stay below the roots: content cannot reach other files by "..".
  if (name.empty() || name.front() == '/' || fs::path(name).lexically_normal().string().rfind("..", 0) == 0)
    return std::nullopt;
  // Roots are the outer loop, so an earlier root wins even with a less preferred ending: for
  // endings .txt and .csv, x.csv in the first root beats x.txt in the second.
  for (const fs::path& root : roots_)
    for (const std::string& ending : endings) {
      fs::path candidate = root / (std::string(name) + ending);
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec)) return candidate;
    }
  return std::nullopt;
}

void Resources::Fail(const std::string& key, std::string message) {
  lastError_ = message;
  // The nesting test comes first so that a silenced failure does not use up its key; a later
  // direct request for the same name can still be logged.
  if (nested_ == 0 && logged_.insert(key).second) Log::Error(message);
}

// Cached failures pass through here too, so lastError() is refreshed on every request although the
// log line appears once.
template <class T>
LoadResult<T> Resources::Answer(const std::string& key, const Entry<T>& entry) {
  LoadResult<T> out{entry.value, entry.error};
  if (!entry.value) Fail(key, entry.error);
  return out;
}

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

LoadResult<const Template> Resources::LoadTemplate(std::string_view name) {
  // The prefix keeps a template and a data asset of the same name apart in loading_ and logged_.
  const std::string key = "template:" + std::string(name);
  if (auto it = templates_.find(name); it != templates_.end()) return Answer(key, it->second);
  if (Contains(loading_, key)) {
    // Not cached: the outer read fails with this and caches its own answer.
    Entry<const Template> cycle{nullptr, "template \"" + std::string(name) + "\" contains itself"};
    return Answer(key, cycle);
  }
  Entry<const Template> entry;
  if (auto file = FindFile(name, {".json"})) {
    loading_.push_back(key);
    LoadResult<const Template> r = ReadTemplateFile(*this, std::string(name), *file, false);
    loading_.pop_back();
    entry = {r.value, r.error};
  } else {
    entry.error = "no template \"" + std::string(name) + "\" in the resource folders";
  }
  // Stored only after reading ends, so a nested load never sees a half-read entry. Nested loads
  // may add to the map meanwhile, but std::map references stay valid across insertions.
  auto& stored = templates_[std::string(name)] = std::move(entry);
  return Answer(key, stored);
}

bool Resources::IsReadingTemplate(std::string_view name) const {
  return Contains(loading_, "template:" + std::string(name));
}

LoadResult<const Template> Resources::LoadSceneTemplate(std::string_view sceneName) {
  const std::string key = "scene:" + std::string(sceneName);
  if (auto it = scenes_.find(sceneName); it != scenes_.end()) return Answer(key, it->second);
  Entry<const Template> entry;
  const fs::path file = scenesDir_ / (std::string(sceneName) + ".json");
  std::error_code ec;
  // Without the empty check, an unset scenes folder would make the path relative to the working
  // directory.
  if (!scenesDir_.empty() && fs::is_regular_file(file, ec)) {
    LoadResult<const Template> r = ReadTemplateFile(*this, std::string(sceneName), file, true);
    entry = {r.value, r.error};
  } else {
    entry.error = file.string() + ": no scene \"" + std::string(sceneName) + "\"";
  }
  auto& stored = scenes_[std::string(sceneName)] = std::move(entry);
  return Answer(key, stored);
}

// On false nothing has been instantiated, and the reason is in lastError(). Scene roots get no
// parent and keep their names without "(Clone)".
bool Resources::LoadSceneInto(World& world, Scene& scene) {
  (void)world;
  LoadResult<const Template> t = LoadSceneTemplate(scene.name());
  if (!t) return false;
  InstantiateTemplate(*t, nullptr, false);
  return true;
}

LoadResult<DataAsset> Resources::LoadDataAsset(std::string_view name) {
  const std::string key = "asset:" + std::string(name);
  if (auto it = dataAssets_.find(name); it != dataAssets_.end()) return Answer(key, it->second);
  if (Contains(loading_, key)) {
    Entry<DataAsset> cycle{nullptr, "data asset \"" + std::string(name) + "\" refers to itself"};
    return Answer(key, cycle);
  }
  Entry<DataAsset> entry;
  std::optional<fs::path> file = FindFile(name, {".json"});
  Json doc;
  // Each condition below relies on the ones before it having passed, and the first failure
  // supplies the error. The branch for ReadJsonFile is empty because that call has already filled
  // entry.error.
  const DataAssetType* type = nullptr;
  if (!file) {
    entry.error = "no data asset \"" + std::string(name) + "\" in the resource folders";
  } else if (!ReadJsonFile(*file, doc, entry.error)) {
  } else if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
    entry.error = file->string() + ": a data asset needs \"type\": \"<class>\"";
  } else if (!(type = DataAssetRegistry::Find(doc["type"].get<std::string>()))) {
    entry.error = file->string() + ": " + doc["type"].get<std::string>() + ": unknown data asset type";
  } else {
    ParseContext ctx(*this, file->string());
    ctx.Push(type->name);
    Setter<DataAsset> fill;
    loading_.push_back(key);
    // Reading only checks the document and prepares `fill`; the object is created once that has
    // succeeded, so a faulty file never yields a partly filled asset.
    const bool ok = type->read(doc, ctx, fill);
    loading_.pop_back();
    if (!ok) {
      entry.error = ctx.error();
    } else {
      std::shared_ptr<DataAsset> asset = type->create();
      asset->SetName(std::string(name));
      asset->SetTypeName(type->name);
      // The empty context has no entities, so entity references would resolve to null.
      fill(*asset, InstanceContext{});
      entry.value = asset;
    }
  }
  auto& stored = dataAssets_[std::string(name)] = std::move(entry);
  LoadResult<DataAsset> out = Answer(key, stored);
  // Cached first, so an asset that looks itself up from OnEnable finds itself.
  if (out) out.value->OnEnable();
  return out;
}

LoadResult<void> Resources::LoadAsset(std::type_index kindType, std::string_view name) {
  const AssetKind* kind = AssetKinds::Find(kindType);
  // `kind` may still be null here, so the key falls back to the type's own name; the branches
  // below use `kind` only after the null check.
  const std::string key = "kind:" + std::string(kind ? kind->name : kindType.name()) + ":" +
                          std::string(name);
  auto mapKey = std::make_pair(kindType, std::string(name));
  if (auto it = assets_.find(mapKey); it != assets_.end()) return Answer(key, it->second);
  Entry<void> entry;
  if (!kind) {
    entry.error = "no loader is registered for the asset kind of \"" + std::string(name) + "\"";
  } else if (Contains(loading_, key)) {
    Entry<void> cycle{nullptr, kind->name + " \"" + std::string(name) + "\" refers to itself"};
    return Answer(key, cycle);
  } else if (auto file = FindFile(name, kind->extensions)) {
    loading_.push_back(key);
    {
      // What the loader itself loads (a material's textures) is part of this
      // answer; its failures reach the log through this one's message.
      NestedLoad quiet(*this);
      entry.value = kind->load(*this, std::string(name), *file, entry.error);
    }
    loading_.pop_back();
    // Leaves either a value or a message, never both: error text left by a loader that succeeded
    // is dropped, and a silent failure gets a general message.
    if (entry.value) entry.error.clear();
    else if (entry.error.empty()) entry.error = file->string() + ": cannot be loaded";
  } else {
    entry.error = "no " + kind->name + " \"" + std::string(name) + "\" in the resource folders";
  }
  auto& stored = assets_[mapKey] = std::move(entry);
  return Answer(key, stored);
}

// Nothing is cached and lastError() is untouched: each call reads the file again. The empty ending
// comes last, so "a.txt" is tried as "a.txt.txt" and the others before the exact name. An empty
// file gives an empty string, not nullopt.
std::optional<std::string> Resources::LoadText(std::string_view name) const {
  std::optional<fs::path> file = FindFile(name, {".txt", ".tsv", ".csv", ".json", ".bytes", ""});
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace eng
