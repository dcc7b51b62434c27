#pragma once
// Loaders of asset kinds other than data assets (materials, textures, audio
// clips, text assets), registered by the module that owns each kind. A field
// of type std::shared_ptr<T> reads "@Name" through the loader of T.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace eng {

class Resources;

struct AssetKind {
  std::string name;  // "Material", for messages
  std::type_index type = typeid(void);
  // File endings tried in order, with the dot: ".json", ".png".
  std::vector<std::string> extensions;
  // A JSON file belongs to this kind when it has this top-level member
  // ("shader" for materials); empty for kinds that are not JSON.
  std::string jsonKey;
  // Loads one file; on failure returns null and fills `error` (naming the file).
  std::function<std::shared_ptr<void>(Resources&, const std::string& name,
                                      const std::filesystem::path& file, std::string& error)>
      load;
};

class AssetKinds {
 public:
  static void Add(AssetKind kind);
  static const AssetKind* Find(std::type_index type);
  static std::vector<const AssetKind*> All();
};

template <class T>
bool RegisterAssetKind(
    std::string name, std::vector<std::string> extensions, std::string jsonKey,
    std::function<std::shared_ptr<T>(Resources&, const std::string& name,
                                     const std::filesystem::path& file, std::string& error)>
        load) {
  AssetKind kind;
  kind.name = std::move(name);
  kind.type = typeid(T);
  kind.extensions = std::move(extensions);
  kind.jsonKey = std::move(jsonKey);
  kind.load = [load = std::move(load)](Resources& r, const std::string& n,
                                       const std::filesystem::path& f, std::string& e) {
    return std::static_pointer_cast<void>(load(r, n, f, e));
  };
  AssetKinds::Add(std::move(kind));
  return true;
}

}  // namespace eng
