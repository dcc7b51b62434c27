#pragma once
// Resources: the World service that finds and keeps content. It owns the
// resource roots (searched in order; the first match wins), the scenes folder,
// and one loaded copy per name of every template, scene, data asset and other
// asset kind for the life of its World. Bad content is never half-loaded: a
// load either returns a complete, checked value or fails with one error line
// "<file>: <entity path>: <Component>.<field>: <what>", logged once and kept
// as the answer for that name.
//
//   auto& res = world.Service<eng::Resources>();
//   res.SetRoots({assets / "Resources", build / "generated"});
//   res.SetScenesDir(assets / "Scenes");   // also installs the scene loader
//   auto maps = res.Load<MapsLoader>("MapsLoader");
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/template.h"

namespace eng {

class Scene;
class World;

class Resources {
 public:
  void SetRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
  const std::vector<std::filesystem::path>& roots() const { return roots_; }
  // Where "<Name>.json" scene files live; installs this service as the
  // current World's scene loader.
  void SetScenesDir(std::filesystem::path dir);
  const std::filesystem::path& scenesDir() const { return scenesDir_; }

  // Names ("InitialMaps/Map1") of the files directly in a folder of any
  // root, without their endings, sorted, each once.
  std::vector<std::string> List(std::string_view folder) const;
  // A file of that name (any ending) in some root.
  bool Exists(std::string_view name) const;
  // The first root's file "<name><ending>" for the first ending that exists.
  std::optional<std::filesystem::path> FindFile(std::string_view name,
                                                const std::vector<std::string>& endings) const;

  LoadResult<const Template> LoadTemplate(std::string_view name);
  // True while that template's file is being read (a load of it now would be
  // a cycle).
  bool IsReadingTemplate(std::string_view name) const;
  LoadResult<const Template> LoadSceneTemplate(std::string_view sceneName);
  // Fills `scene` (already the World's active scene while loading) with the
  // roots of its file. The scene loader calls this.
  bool LoadSceneInto(World& world, Scene& scene);

  // A data asset (T derived from DataAsset) or any registered asset kind;
  // null on failure (see lastError()).
  template <class T>
  std::shared_ptr<T> Load(std::string_view name) {
    if constexpr (std::is_base_of_v<DataAsset, T>) {
      auto r = LoadDataAsset(name);
      if (!r) return nullptr;
      auto typed = std::dynamic_pointer_cast<T>(r.value);
      if (!typed) Fail(std::string(name), "\"" + std::string(name) + "\" is a " +
                                              r.value->typeName() + ", not the type asked for");
      return typed;
    } else {
      return std::static_pointer_cast<T>(LoadAsset(typeid(T), name).value);
    }
  }
  LoadResult<DataAsset> LoadDataAsset(std::string_view name);
  LoadResult<void> LoadAsset(std::type_index kind, std::string_view name);
  // A plain text file ("languages_tsv" → languages_tsv.txt); nullopt if absent.
  std::optional<std::string> LoadText(std::string_view name) const;

  // The message of the most recent failed load.
  const std::string& lastError() const { return lastError_; }

  // While one exists, failed loads are not logged: they are part of reading
  // another file, whose own error carries the message.
  class NestedLoad {
   public:
    explicit NestedLoad(Resources& r) : r_(r) { ++r_.nested_; }
    ~NestedLoad() { --r_.nested_; }
    NestedLoad(const NestedLoad&) = delete;
    NestedLoad& operator=(const NestedLoad&) = delete;

   private:
    Resources& r_;
  };

 private:
  template <class T>
  struct Entry {
    std::shared_ptr<T> value;
    std::string error;
  };
  void Fail(const std::string& key, std::string message);
  template <class T>
  LoadResult<T> Answer(const std::string& key, const Entry<T>& entry);

  std::vector<std::filesystem::path> roots_;
  std::filesystem::path scenesDir_;
  std::map<std::string, Entry<const Template>, std::less<>> templates_;
  std::map<std::string, Entry<const Template>, std::less<>> scenes_;
  std::map<std::string, Entry<DataAsset>, std::less<>> dataAssets_;
  std::map<std::pair<std::type_index, std::string>, Entry<void>> assets_;
  std::vector<std::string> loading_;  // names being read now, to catch cycles
  std::set<std::string> logged_;
  int nested_ = 0;
  std::string lastError_;
};

}  // namespace eng
