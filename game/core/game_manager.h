#pragma once
// GameManager: the flow controller of a run. It loads the "Game" scene next to
// "Loading", preloads pooled templates, builds the level of the stored level
// number behind the loading screen (shown at least 3 s), creates and replaces
// the player character, starts a stage on the first touch, tracks whether a
// stage runs, toggles pause and throttles haptic pulses. One per run; it lives
// across scene loads.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/sequence.h"

namespace game {

class Player;

class GameManager : public eng::Component {
  ENG_COMPONENT(GameManager)

 public:
  static GameManager* instance;

  bool inStage = false;
  bool TimeReady = false;
  eng::Ref<Player> player;       // set by the character itself when created
  bool SceneReady = false;
  float timeBetweenVibrations = 0.25f;
  eng::Ref<eng::Entity> lastLevel;  // the map copy of the level being played
  int currentLevel = -1;            // level whose map is in lastLevel; -1 forces a build
  std::vector<eng::TemplateRef> Players;  // one character template per skin
  std::vector<eng::TemplateRef> prefabsPool;
  std::vector<int> prefabsPoolCount;
  bool vibrate = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void StartInit();
  void ToGameScene(eng::Scene& scene);
  void LoadLevel();
  void ToMainTime();
  void ToMain();
  void MainLoaded(eng::Scene& scene);
  void GenerateLevel();
  void ReloadStage();
  void ChangePlayer();
  eng::Sequence ChangePlayerCoroutine();
  void StartCharacterChange();
  void ToStage();
  void ToPlayerDead();
  void EndStage();
  void Alive();
  void ToEndAnimation();
  void Pause();
  void Vibrate();
  void ToVibrate();
  void ToEnd();
  void ReloadPlayer();
  bool IsBossStage() const;

  static void Reflect(eng::Fields<GameManager>& f);

 private:
  eng::SequenceHandle changeSequence_;
  eng::Vec3 changeFrom_{};  // where the character being replaced stood
  uint64_t sceneLoadedId_ = 0;
  uint64_t sceneUnloadedId_ = 0;
};

// The map template's name from its copy's name: "(Clone)" is taken out when
// the name ends with it.
std::string TemplateNameOf(const std::string& copyName);

}  // namespace game
