#include "game/core/game_setup.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/preference_store.h"
#include "engine/services/analytics_client.h"
#include "engine/ui/pointer_router.h"
#include "game/core/game_global.h"
#include "game/localisation/translate.h"
#include "game/progress/game_progress.h"

namespace game {
namespace {

constexpr const char* kFirstScene = "Loading";
constexpr const char* kGameScene = "Game";
constexpr const char* kLayerTable = "Data/Layers";  // the physics layers' names

}  // namespace

void SetUpResources(eng::World& world, const GameSetup& setup) {
  eng::Resources& resources = world.Service<eng::Resources>();
  std::vector<std::filesystem::path> roots{setup.assetsDir / "Resources"};
  roots.insert(roots.end(), setup.extraResourceRoots.begin(), setup.extraResourceRoots.end());
  resources.SetRoots(roots);
  resources.SetScenesDir(setup.assetsDir / "Scenes");  // also installs the scene loader
  // Installed before any template is read, as templates may name layers.
  resources.LoadDataAsset(kLayerTable);
}

namespace {

// A run cannot go on without these; say which one is broken before anything
// is read from or written to the save.
bool CheckRequiredAssets(eng::Resources& resources, std::string& error) {
  if (auto r = resources.LoadTemplate(GameGlobal::kTemplate); !r) {
    error = r.error;
    return false;
  }
  if (auto r = resources.LoadDataAsset(kLayerTable); !r) {
    error = r.error;
    return false;
  }
  for (const char* scene : {kFirstScene, kGameScene}) {
    if (auto r = resources.LoadSceneTemplate(scene); !r) {
      error = r.error;
      return false;
    }
  }
  return true;
}

}  // namespace

bool StartGame(eng::World& world, const GameSetup& setup, std::string& error) {
  eng::Resources& resources = world.Service<eng::Resources>();
  {
    // The caller says a fault of these once; the loader would say it too.
    eng::Resources::NestedLoad quiet(resources);
    SetUpResources(world, setup);
    if (!CheckRequiredAssets(resources, error)) return false;
  }

  eng::PreferenceStore& store = world.Service<eng::PreferenceStore>();
  store.SetReadOnly(!setup.writeSave);
  // A folder that cannot take the save is said now (by the store), not only
  // when the run ends and the save fails.
  store.Open(setup.dataDir);
  if (!setup.writeSave)
    eng::Log::Info("the save in " + setup.dataDir.string() + " is read but not written this run");

  // Analytics opens with the first scene: its AnalyticsLoader starts the
  // client in the data folder opened above.
  eng::InstallPointerRouting(world);
  world.Service<ForcedLanguage>().name = setup.language;  // before Translate is made
  if (!world.LoadScene(kFirstScene)) {
    error = "the scene \"" + std::string(kFirstScene) + "\" could not be loaded";
    return false;
  }
  if (setup.level) GameGlobal::Instance().gameProgress->myProgress.currentLevel = *setup.level;
  return true;
}

void StopGame(eng::World& world) {
  world.NotifyQuit();
  if (auto* analytics = world.FindService<eng::AnalyticsClient>()) analytics->Shutdown();
}

}  // namespace game
