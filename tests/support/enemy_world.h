#pragma once
// A bare World for enemy and weapon tests: the game's content folders, an
// enemy registry and helpers that make enemies and a player, with no scenes
// and no game manager. Bare enemies carry only a record, a controller and,
// when asked, a movement that writes down what the registry calls.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world_api.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/enemy_movement.h"
#include "game/player/player.h"
#include "tests/support/game_fixture.h"

namespace testing_support {

// Records the calls an enemy's movement receives.
class ProbeMovement : public game::EnemyMovement {
  ENG_COMPONENT(ProbeMovement)

 public:
  void CheckMovement(game::Player&, float distance) override { checks.push_back(distance); }
  void UpdateRotation(eng::Transform&) override { ++rotations; }
  void Stop() override { ++stops; }
  void Go() override { ++goes; }
  void Init() override { ++inits; }
  void OnHit(eng::Vec3) override { ++hits; }
  void Disable(bool v) override { disabled.push_back(v); }
  void ManagedFixedUpdate() override { ++fixedUpdates; }

  std::vector<float> checks;
  std::vector<bool> disabled;
  int rotations = 0, stops = 0, goes = 0, inits = 0, hits = 0, fixedUpdates = 0;
};

class EnemyWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit EnemyWorld(uint64_t seed = 1);

  eng::World& world() { return world_; }
  game::EnemyManager& registry() { return *registry_; }
  EventRecorder& events() { return *events_; }

  // A registered bare enemy at `at`.
  game::EnemyData& AddEnemy(eng::Vec3 at, float maxLife = 1, bool withMovement = false);
  // A copy of a content template ("Enemies/Walker") from the object pool,
  // registered.
  eng::Entity& SpawnEnemy(const std::string& templateName, eng::Vec3 at);
  // A player whose body stands at `at`; vulnerable unless told otherwise.
  game::Player& AddPlayer(eng::Vec3 at, bool invencible = false);

  static game::EnemyController& Controller(game::EnemyData& d) { return *d.controller(); }
  static ProbeMovement* Movement(game::EnemyData& d);

  // Content of a test's own, searched before the game's.
  void AddResourceRoot(const std::filesystem::path& root);
  void Frames(int n);
  void StartStage() { registry_->StageInit(); registry_->process = true; }

 private:
  eng::World world_;
  game::EnemyManager* registry_ = nullptr;
  std::optional<EventRecorder> events_;
};

}  // namespace testing_support
