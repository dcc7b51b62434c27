#pragma once
// Loader links the global entity to the map catalogue: FileLoader (on the
// global entity) references the Loader data asset, so loading the entity loads
// the Loader, which initialises its MapsLoader.
#include <memory>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class MapsLoader;

class Loader : public eng::DataAsset {
 public:
  ~Loader() override;
  // The Loader that was loaded last; null before and after its World.
  static Loader* instance;

  std::shared_ptr<MapsLoader> prefabLoader;
  std::vector<std::shared_ptr<eng::DataAsset>> toLoad;  // not read by the game logic

  void OnEnable() override;
  static void Reflect(eng::Fields<Loader>& f);
};

class FileLoader : public eng::Component {
  ENG_COMPONENT(FileLoader)

 public:
  std::shared_ptr<Loader> loader;
  static void Reflect(eng::Fields<FileLoader>& f);
};

}  // namespace game
