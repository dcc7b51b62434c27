#pragma once
// A bare World that reads the real content, with the global entity made and
// the bus recorded, for tests of the character and its weapons: the real
// character template can be placed without starting the whole game, and
// small hand-made entities can stand in for enemies and widgets.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/world_api.h"
#include "engine/math/vector.h"
#include "tests/support/game_fixture.h"

namespace game {
class GameProgress;
class Player;
}

namespace testing_support {

class CharacterWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // `extraRoot`, when given, is searched after the real content (templates a
  // test writes for itself).
  explicit CharacterWorld(std::optional<std::filesystem::path> extraRoot = std::nullopt);
  ~CharacterWorld();

  eng::World& world() { return world_; }
  EventRecorder& events() { return *events_; }
  game::GameProgress& progress();

  // A copy of a character template at `at`; null when it did not load.
  game::Player* Spawn(const std::string& name = "Players/Character0", eng::Vec3 at = {});
  void Frames(int n, float dt = kFrame);
  void Seconds(float s, float dt = kFrame) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

 private:
  eng::World world_;
  std::optional<EventRecorder> events_;
};

}  // namespace testing_support
