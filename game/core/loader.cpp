#include "game/core/loader.h"

#include "game/levels/maps_loader.h"

namespace game {

Loader* Loader::instance = nullptr;

Loader::~Loader() {
  if (instance == this) instance = nullptr;
}

void Loader::OnEnable() {
  instance = this;
  if (prefabLoader) prefabLoader->Init();
}

void Loader::Reflect(eng::Fields<Loader>& f) {
  f.Field("prefabLoader", &Loader::prefabLoader).Field("toLoad", &Loader::toLoad);
}

void FileLoader::Reflect(eng::Fields<FileLoader>& f) { f.Field("loader", &FileLoader::loader); }

// Registered by its plain name, the "type" that data files give.
ENG_REGISTER_ASSET(Loader)

}  // namespace game
ENG_REGISTER_COMPONENT(game::FileLoader)
