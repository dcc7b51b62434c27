// A crowd of the shipped zombies in the lobby, drawn offscreen: the far ones
// at their lowest detail on blob shadows, the near ones whole with real
// shadows. The picture goes to build/<preset>/crowd/crowd.png for a person
// to look at; the test checks that the levels split the crowd and that the
// blobs darken the ground they lie on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "tests/support/zombie_crowd.h"

namespace {

using testing_support::ZombieCrowd;

std::filesystem::path OutputDir() {
  // ZS_GENERATED_DIR is <build>/generated/Resources.
  return std::filesystem::path(ZS_GENERATED_DIR).parent_path().parent_path() / "crowd";
}

int Brightness(const std::vector<uint8_t>& rgba, size_t i) { return rgba[i] + rgba[i + 1] + rgba[i + 2]; }

TEST(CrowdRender, FarZombiesStandOnBlobShadowsAndNearOnesCastRealOnes) {
  eng::OffscreenContext offscreen;
  if (std::string error = offscreen.Create(ZombieCrowd::kWidth, ZombieCrowd::kHeight); !error.empty())
    GTEST_SKIP() << "no offscreen GL here: " << error;
  constexpr int kZombies = 300;
  ZombieCrowd crowd(kZombies);
  ASSERT_TRUE(crowd.ready()) << crowd.error();
  crowd.Animate(0.5f);

  std::vector<uint8_t> withBlobs, withoutBlobs;
  eng::RenderStats stats;
  {
    eng::GlRenderer renderer;
    ASSERT_TRUE(renderer.Init(crowd.world().Service<eng::RenderSettings>())) << renderer.error();
    eng::RenderList list;
    crowd.Fill(0.5f, 200, list);
    renderer.Render(list, offscreen.width(), offscreen.height());
    stats = renderer.stats();
    withBlobs = offscreen.ReadPixels();
    list.blobs.clear();
    renderer.Render(list, offscreen.width(), offscreen.height());
    withoutBlobs = offscreen.ReadPixels();
  }
  offscreen.Destroy();
  std::filesystem::create_directories(OutputDir());
  EXPECT_TRUE(eng::WritePng((OutputDir() / "crowd.png").string(), ZombieCrowd::kWidth, ZombieCrowd::kHeight,
                            withBlobs));

  // Some zombies are far enough for a blob, and those left the shadow map;
  // the near ones still cast (the map's blocks cast too, so more than none).
  EXPECT_GT(stats.blobs, kZombies / 4);
  EXPECT_LT(stats.blobs, kZombies);
  EXPECT_GT(stats.shadowInstances, 6 * 10);
  EXPECT_LT(stats.shadowInstances, stats.instances);
  EXPECT_EQ(stats.blobDrawCalls, 1);

  // Where the two pictures differ, the blobs made the ground darker.
  ASSERT_EQ(withBlobs.size(), withoutBlobs.size());
  int darker = 0, lighter = 0;
  for (size_t i = 0; i < withBlobs.size(); i += 4) {
    const int d = Brightness(withBlobs, i) - Brightness(withoutBlobs, i);
    if (d < -6) ++darker;
    if (d > 6) ++lighter;
  }
  EXPECT_GT(darker, stats.blobs * 4);
  EXPECT_EQ(lighter, 0);
}

}  // namespace
