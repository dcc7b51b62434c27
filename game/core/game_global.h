#pragma once
// GameGlobal: the global singleton. On first use it finds the entity tagged
// "Singleton" or makes it from the template "00GameGlobal", keeps it across
// scene loads and hands out its progress, tuning and loader components. It is
// one per World, so each test starts from a fresh one.
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace game {

class GameProgress;
class GlobalVariables;
class FileLoader;

class GameGlobal {
 public:
  static constexpr const char* kTemplate = "00GameGlobal";
  static constexpr const char* kTag = "Singleton";

  // Creates the singleton (and the global entity) on first use.
  static GameGlobal& Instance();

  eng::Ref<eng::Entity> singletonObject;
  eng::Ref<GameProgress> gameProgress;
  eng::Ref<GlobalVariables> global;
  eng::Ref<FileLoader> file;

 private:
  void Create();
  bool created_ = false;
};

}  // namespace game
