/*
 * Drives a run from start-up to play through bus events, scene signals and timers. Start loads the
 * game scene; its arrival starts two timers, one for the level build and one for the minimum
 * loading time, and the later of the two unloads the loading scene and brings up the banner. After
 * that the bus drives stages, retries and character changes. Character changes share one sequence,
 * which relies on the new character setting the player reference itself.
 */
#include "game/core/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/services/analytics_client.h"
#include "engine/services/haptics.h"
#include "engine/services/object_pool.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/loader.h"
#include "game/enemies/enemy_manager.h"
#include "game/levels/map_data.h"
#include "game/levels/maps_loader.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"

namespace game {

GameManager* GameManager::instance = nullptr;

namespace {

constexpr const char* kGameScene = "Game";
constexpr const char* kLoadingScene = "Loading";
constexpr float kMinimumLoadingTime = 3.0f;
constexpr float kLevelBuildDelay = 1.0f;

DTOGameProgress& Progress() { return GameGlobal::Instance().gameProgress->myProgress; }

}  // namespace

// Only a name that ends with the suffix is changed, but then each occurrence is dropped:
// "Map3(Clone)" gives "Map3" and "A(Clone)B(Clone)" gives "AB", while "A(Clone)B" comes back as it
// is.
std::string TemplateNameOf(const std::string& copyName) {
  static const std::string kClone = "(Clone)";
  if (copyName.size() < kClone.size() ||
      copyName.compare(copyName.size() - kClone.size(), kClone.size(), kClone) != 0)
    return copyName;
  std::string out;
  for (size_t i = 0; i < copyName.size();) {
    if (copyName.compare(i, kClone.size(), kClone) == 0) {
      i += kClone.size();
    } else {
      out += copyName[i++];
    }
  }
  return out;
}

void GameManager::Awake() {
  EventManager& bus = EventManager::instance();
  bus.Register<&GameManager::ReloadStage>(ev::kReloadStage, this);
  bus.Register<&GameManager::ChangePlayer>(ev::kChangePlayer, this);
  bus.Register<&GameManager::ToStage>(ev::kInitTouch, this);
  bus.Register<&GameManager::ToPlayerDead>(ev::kPlayerDead, this);
  bus.Register<&GameManager::EndStage>(ev::kEndStage, this);
  bus.Register<&GameManager::Alive>(ev::kAlive, this);
  bus.Register<&GameManager::ToEndAnimation>(ev::kPlayerOnGoal, this);
  bus.Register<&GameManager::Pause>(ev::kPause, this);
  bus.Register<&GameManager::Vibrate>(ev::kVibrate, this);
  world().DontDestroyOnLoad(entity());
  GameGlobal::Instance();
  instance = this;
}

// The scene callbacks capture this object, so one still connected when loading is cut short must
// go with it. The instance pointer is cleared only if it still points here, as a newer manager may
// have taken it.
void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
  world().sceneLoaded.Disconnect(sceneLoadedId_);
  world().sceneUnloaded.Disconnect(sceneUnloadedId_);
}

void GameManager::Start() { StartInit(); }

void GameManager::StartInit() {
  world().Service<eng::AnalyticsClient>().LogEvent("start_app");
  // Connected before the load is requested, so the scene's arrival cannot be missed.
  sceneLoadedId_ = world().sceneLoaded.Connect([this](eng::Scene& s) { ToGameScene(s); });
  world().LoadSceneAsync(kGameScene);
}

void GameManager::ToGameScene(eng::Scene& scene) {
  // One-shot: without this, a later scene load would run the whole start-up again.
  world().sceneLoaded.Disconnect(sceneLoadedId_);
  sceneLoadedId_ = 0;
  Schedule(&GameManager::ToMainTime, kMinimumLoadingTime);
  world().SetActiveScene(scene);
  eng::ObjectPool& pool = world().Service<eng::ObjectPool>();
  for (size_t i = 0; i < prefabsPool.size(); ++i) {
    // A template without a matching count is preloaded with 0: three templates with counts {5, 2}
    // get 5, 2 and 0.
    int count = i < prefabsPoolCount.size() ? prefabsPoolCount[i] : 0;
    pool.Preload(prefabsPool[i], count);
  }
  Schedule(&GameManager::LoadLevel, kLevelBuildDelay);
}

void GameManager::LoadLevel() {
  if (EnemyManager::instance) EnemyManager::instance->ClearEnemiesDead();
  GenerateLevel();
  SceneReady = true;
  ToMain();
}

void GameManager::ToMainTime() {
  TimeReady = true;
  ToMain();
}

// Called once by the timer and once by the level build; the first call finds the other flag unset
// and returns. A level ready after 1.2 s therefore waits until 3 s, and a slower one holds the
// loading scene until it is built.
void GameManager::ToMain() {
  if (!TimeReady || !SceneReady) return;
  sceneUnloadedId_ = world().sceneUnloaded.Connect([this](eng::Scene& s) { MainLoaded(s); });
  world().UnloadSceneAsync(kLoadingScene);
}

void GameManager::MainLoaded(eng::Scene& /*scene*/) {
  world().sceneUnloaded.Disconnect(sceneUnloadedId_);
  sceneUnloadedId_ = 0;
  EventManager::instance().InvokeEvent(ev::kShowBanner);
}

// Replaces the map only when the level number differs from the built one, so a retry of the same
// level keeps its map copy and just reloads its data. The starting value of -1 makes the first
// call build. A character is requested here only if none exists.
void GameManager::GenerateLevel() {
  const int level = GameProgress::SafeLevel(Progress().currentLevel);
  if (level != currentLevel) {
    currentLevel = level;
    if (eng::Entity* old = lastLevel.get()) world().Destroy(*old);
    lastLevel.reset();
    eng::TemplateRef map;
    if (Loader::instance && Loader::instance->prefabLoader)
      map = Loader::instance->prefabLoader->GetMap(level);
    else
      eng::Log::Error("the map catalogue is not loaded (Loader has no MapsLoader)");
    if (map) {
      lastLevel = eng::Instantiate(map);
    } else {
      eng::Log::Error("No se ha encontrado el nivel: Map" + std::to_string(level));
    }
  }
  if (!player) StartCharacterChange();
  if (eng::Entity* map = lastLevel.get())
    if (auto* data = map->GetComponent<MapData>()) data->Reload();
}

void GameManager::ReloadStage() {
  if (EnemyManager::instance) EnemyManager::instance->ClearEnemiesDead();
  GenerateLevel();
  // GenerateLevel may have just started a change when there was no player; this call restarts that
  // one, so still only one character is made.
  StartCharacterChange();
}

void GameManager::ChangePlayer() { StartCharacterChange(); }

void GameManager::StartCharacterChange() {
  // One change at a time: a second request (a retry right after another, or
  // a rebuild while the first character is still coming) restarts the change
  // instead of running beside it and making a second character.
  StopSequence(changeSequence_);
  changeSequence_ = StartSequence(ChangePlayerCoroutine());
}

// Removes the old character, waits until its reference is gone, then creates the one for the
// current skin at the same spot. With no old character and no saved position it starts at the
// origin.
eng::Sequence GameManager::ChangePlayerCoroutine() {
  // A change that replaced one still in progress keeps the position the first
  // one took from the old character.
  if (Player* old = player.get()) {
    changeFrom_ = {};
    if (eng::Transform* body = old->playerRotation.get()) changeFrom_ = body->position();
    world().Destroy(old->entity());
  }
  const eng::Vec3 position = changeFrom_;
  co_await eng::NextFrame();
  // The new character is recognised by the player reference being set, so the old one must be gone
  // first or it would pass the check after Instantiate.
  co_await eng::Until([this] { return !player; });
  if (Players.empty()) {
    eng::Log::Error("GameManager has no character templates (Players is empty)");
    co_return;
  }
  const int skin = GameProgress::SafeIndex(Progress().currentSkin,
                                           static_cast<int>(Players.size()), "currentSkin");
  eng::Entity* created = eng::Instantiate(Players[static_cast<size_t>(skin)], position,
                                          eng::Quat::identity());
  if (!created || !player) {
    // A character template without a Player would leave the game waiting for
    // ever; say so and stop here instead.
    eng::Log::Error("character template " + Players[static_cast<size_t>(skin)].name() +
                    " did not create a Player");
    co_return;
  }
  // The saved position is used up only now; a change stopped earlier leaves it for its successor,
  // which finds no old character to read it from.
  changeFrom_ = {};
  co_await eng::NextFrame();
  EventManager::instance().InvokeEvent(ev::kStopCamera);
  if (eng::Entity* map = lastLevel.get())
    if (auto* data = map->GetComponent<MapData>()) data->ReloadPlayer();
}

void GameManager::ToStage() {
  if (inStage) return;
  // Set before the event is raised, so a further touch, even one raised by a listener, cannot
  // start the stage twice.
  inStage = true;
  EventManager::instance().InvokeEvent(ev::kInitStage);
  eng::AnalyticsClient::Properties props;
  props.emplace_back("level_id", static_cast<int64_t>(Progress().currentLevel));
  props.emplace_back("internal_level_id",
                     lastLevel ? TemplateNameOf(lastLevel->name()) : std::string());
  world().Service<eng::AnalyticsClient>().LogEvent("level_start", props);
}

void GameManager::ToPlayerDead() { inStage = false; }
void GameManager::EndStage() { inStage = false; }
void GameManager::Alive() { inStage = true; }
void GameManager::ToEndAnimation() { eng::Log::Error("ANMATIONS"); }

// Any scale other than 1 goes back to 1, so 0.5 becomes 1 and not 0.
void GameManager::Pause() {
  eng::Time& t = world().time();
  t.timeScale = t.timeScale == 1.0f ? 0.0f : 1.0f;
}

// The flag marks the waiting time after a pulse, and requests within it are dropped, not queued.
// At 0.25 s, requests at 0, 0.1 and 0.3 s give pulses at 0 and 0.3 s.
void GameManager::Vibrate() {
  if (GameGlobal::Instance().gameProgress->useVibration != 1 || vibrate) return;
  vibrate = true;
  world().Service<eng::Haptics>().LightImpact();
  Schedule(&GameManager::ToVibrate, timeBetweenVibrations);
}

void GameManager::ToVibrate() { vibrate = false; }

void GameManager::ToEnd() { EventManager::instance().InvokeEvent(ev::kEndStage); }

void GameManager::ReloadPlayer() {
  if (eng::Entity* map = lastLevel.get())
    if (auto* data = map->GetComponent<MapData>()) data->ReloadPlayer();
}

// False also when no map is built or the map has no MapData.
bool GameManager::IsBossStage() const {
  if (eng::Entity* map = lastLevel.get())
    if (auto* data = map->GetComponent<MapData>()) return data->isBoss;
  return false;
}

void GameManager::Reflect(eng::Fields<GameManager>& f) {
  f.Field("timeBetweenVibrations", &GameManager::timeBetweenVibrations)
      .Field("Players", &GameManager::Players)
      .Field("prefabsPool", &GameManager::prefabsPool)
      .Field("prefabsPoolCount", &GameManager::prefabsPoolCount);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::GameManager)
ENG_REGISTER_METHOD(game::GameManager, ToEnd)
ENG_REGISTER_METHOD(game::GameManager, ReloadPlayer)
