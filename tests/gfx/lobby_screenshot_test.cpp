// The lobby as a player first sees it, drawn offscreen the way --screenshot
// draws it: not blank, and the ground shows the current biome's colour.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/assets/resources.h"
#include "engine/platform/screen.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_bridge.h"
#include "engine/render/texture.h"
#include "game/core/game_global.h"
#include "game/core/loader.h"
#include "game/levels/maps_loader.h"
#include "game/progress/game_progress.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::GameRun;

struct Mean {
  double r = 0, g = 0, b = 0;
};

Mean MeanOf(const std::vector<uint8_t>& rgba) {
  Mean m;
  const size_t n = rgba.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    m.r += rgba[i * 4];
    m.g += rgba[i * 4 + 1];
    m.b += rgba[i * 4 + 2];
  }
  m.r /= n;
  m.g /= n;
  m.b /= n;
  return m;
}

// Hue-like comparison that survives lighting: the share of each channel.
double ChromaDistance(Mean a, Mean b) {
  const double sa = a.r + a.g + a.b + 1e-9, sb = b.r + b.g + b.b + 1e-9;
  return std::fabs(a.r / sa - b.r / sb) + std::fabs(a.g / sa - b.g / sb) +
         std::fabs(a.b / sa - b.b / sb);
}

TEST(LobbyScreenshot, ShowsTheLobbyOverTheFirstMapInItsBiome) {
  eng::OffscreenContext offscreen;
  if (std::string error = offscreen.Create(GameRun::kWidth, GameRun::kHeight); !error.empty())
    GTEST_SKIP() << "no offscreen GL here: " << error;

  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  run.Frames(30);

  std::vector<uint8_t> pixels;
  {
    eng::GlRenderer renderer;
    ASSERT_TRUE(renderer.Init(run.world().Service<eng::RenderSettings>())) << renderer.error();
    eng::RenderList list;
    eng::BuildRenderList(run.world(), offscreen.width(), offscreen.height(), list);
    renderer.Render(list, offscreen.width(), offscreen.height());
    pixels = offscreen.ReadPixels();  // rows from the top
  }
  offscreen.Destroy();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(GameRun::kWidth * GameRun::kHeight * 4));

  // Not blank: many distinct colours.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < pixels.size(); i += 4 * 97)
    colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
  EXPECT_GT(colours.size(), 50u);

  // A patch of open ground below the character, away from blocks and labels.
  std::vector<uint8_t> patch;
  for (int y = 600; y < 700; ++y)
    for (int x = 180; x < 360; ++x)
      for (int c = 0; c < 4; ++c)
        patch.push_back(pixels[(static_cast<size_t>(y) * GameRun::kWidth + x) * 4 + c]);

  const auto& biomes = game::Loader::instance->prefabLoader->Biomes;
  const int current = game::GameGlobal::Instance().gameProgress->myProgress.currentBiome;
  const Mean ground = MeanOf(patch);
  const Mean expected = MeanOf(biomes[static_cast<size_t>(current)].ground->pixels());
  const double own = ChromaDistance(ground, expected);
  EXPECT_LT(own, 0.12) << "ground " << ground.r << "," << ground.g << "," << ground.b;
  // And it is that biome's colour rather than another's.
  for (size_t i = 0; i < biomes.size(); ++i) {
    if (static_cast<int>(i) == current) continue;
    EXPECT_LT(own, ChromaDistance(ground, MeanOf(biomes[i].ground->pixels()))) << "biome " << i;
  }
}

}  // namespace
