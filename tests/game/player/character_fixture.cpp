/*
 * Sets up the world in which character tests run: content roots, screen size, the global entity
 * and the event recorder, in that order. Tests then place a character with Spawn and advance time
 * with Frames.
 */
#include "tests/game/player/character_fixture.h"

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/platform/screen.h"
#include "game/core/game_global.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"

namespace testing_support {

CharacterWorld::CharacterWorld(std::optional<std::filesystem::path> extraRoot) : world_(1) {
  std::vector<std::filesystem::path> roots{std::filesystem::path(ZS_ASSETS_DIR) / "Resources",
                                           std::filesystem::path(ZS_GENERATED_DIR)};
  // Appended last, so a test's own templates can build on the shipped ones without standing in
  // front of them.
  if (extraRoot) roots.push_back(*extraRoot);
  world_.Service<eng::Resources>().SetRoots(std::move(roots));
  world_.Service<eng::Screen>().SetSize(GameRun::kWidth, GameRun::kHeight);
  game::GameGlobal::Instance();
  events_.emplace();
}

CharacterWorld::~CharacterWorld() { events_.reset(); }

game::GameProgress& CharacterWorld::progress() {
  return *game::GameGlobal::Instance().gameProgress;
}

game::Player* CharacterWorld::Spawn(const std::string& name, eng::Vec3 at) {
  eng::Entity* e = eng::Instantiate(eng::TemplateRef(name), at, eng::Quat::identity());
  // Null also when the template loads but its root has no Player.
  return e ? e->GetComponent<game::Player>() : nullptr;
}

// Each tick gets the full dt, so n frames advance the world by n * dt.
void CharacterWorld::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) world_.Tick(dt);
}

}  // namespace testing_support
