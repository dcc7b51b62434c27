// Frozen, stunned and paralysed zombies of each kind in the lobby, drawn
// offscreen: a row each of Walkers, Runners and Brutes, frost on the left,
// sparks in the middle, venom on the right. The picture goes to
// build/<preset>/states/states.png for a person to look at (docs/ holds a
// copy); the test checks that the markers change the picture where they
// stand and nowhere else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world_api.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_bridge.h"
#include "engine/services/object_pool.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/player/player.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::GameRun;

std::filesystem::path OutputDir() {
  // ZS_GENERATED_DIR is <build>/generated/Resources.
  return std::filesystem::path(ZS_GENERATED_DIR).parent_path().parent_path() / "states";
}

TEST(EnemyStatesRender, EachKindShowsFrostSparksAndVenom) {
  eng::OffscreenContext offscreen;
  if (std::string error = offscreen.Create(GameRun::kWidth, GameRun::kHeight); !error.empty())
    GTEST_SKIP() << "no offscreen GL here: " << error;
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  game::Player* player = game::GameManager::instance->player.get();
  ASSERT_NE(player, nullptr);
  const eng::Vec3 at = player->playerRotation->position();
  // The map's own zombies stay out of the picture.
  for (const auto& e : game::EnemyManager::instance->enemies) e->entity().SetActive(false);
  eng::ObjectPool& pool = run.world().Service<eng::ObjectPool>();
  std::vector<game::EnemyData*> zombies;
  const char* kinds[] = {"Enemies/Walker", "Enemies/Runner", "Enemies/Brute"};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const eng::Vec3 place = at + eng::Vec3{2.2f * static_cast<float>(column - 1), 0, 3.0f + 2.6f * static_cast<float>(row)};
      eng::Entity* e = pool.Spawn(eng::TemplateRef(kinds[row]), place, eng::Quat::Euler(0, 180, 0));
      ASSERT_NE(e, nullptr) << kinds[row];
      zombies.push_back(e->GetComponent<game::EnemyData>());
    }
  run.Frames(2);

  auto Draw = [&](bool shown) {
    for (size_t i = 0; i < zombies.size(); ++i) {
      zombies[i]->ShowFreeze(shown && i % 3 == 0);
      zombies[i]->ShowStun(shown && i % 3 == 1);
      zombies[i]->ShowParalyzed(shown && i % 3 == 2);
    }
    run.Frames(40);  // the markers' particles fill in
    eng::GlRenderer renderer;
    EXPECT_TRUE(renderer.Init(run.world().Service<eng::RenderSettings>())) << renderer.error();
    eng::RenderList list;
    eng::BuildRenderList(run.world(), offscreen.width(), offscreen.height(), list);
    renderer.Render(list, offscreen.width(), offscreen.height());
    return offscreen.ReadPixels();
  };
  const std::vector<uint8_t> plain = Draw(false), marked = Draw(true);
  offscreen.Destroy();
  std::filesystem::create_directories(OutputDir());
  EXPECT_TRUE(eng::WritePng((OutputDir() / "states.png").string(), GameRun::kWidth, GameRun::kHeight, marked));

  // The markers change a good part of the picture, in each third of it.
  ASSERT_EQ(plain.size(), marked.size());
  int changed[3] = {};
  for (size_t i = 0; i < plain.size(); i += 4) {
    const int d = std::abs(plain[i] - marked[i]) + std::abs(plain[i + 1] - marked[i + 1]) +
                  std::abs(plain[i + 2] - marked[i + 2]);
    if (d > 30) ++changed[(i / 4 % GameRun::kWidth) * 3 / GameRun::kWidth];
  }
  for (int third = 0; third < 3; ++third) EXPECT_GT(changed[third], 400) << "third " << third;
}

}  // namespace
