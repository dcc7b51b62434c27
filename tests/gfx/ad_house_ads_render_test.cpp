// The house ads as the window and --screenshot draw them: the banner strip at
// its anchor and the video overlay with its close control, over everything.
// With ZS_SHOT_DIR set the pictures are also written there as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/world_api.h"
#include "engine/platform/screen.h"
#include "engine/render/scene_bridge.h"
#include "engine/services/ad_network.h"
#include "tests/gfx/gfx_fixture.h"

namespace eng::testing {
namespace {

constexpr int kWidth = 540, kHeight = 960;

class AdHouseAdsRenderTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    if (IsSkipped()) return;
    world_ = std::make_unique<World>(1);
    world_->Service<Screen>().SetSize(kWidth, kHeight);
    world_->Service<Resources>().SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources"});
    settings_ = LoadAdNetworkSettings(*world_, true, [](const char*) -> const char* { return nullptr; });
    ads().Configure(settings_);
    ads().Initialize(*world_, nullptr);
    world_->Tick(1.0f / 60);
  }
  AdNetwork& ads() { return world_->Service<AdNetwork>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Tick(1.0f / 60);
  }
  void DrawWorld(const char* shotName) {
    RenderList list;
    BuildRenderList(*world_, kWidth, kHeight, list);
    list.camera.clearColor = {0, 0, 0, 1};
    Draw(list, kWidth, kHeight);
    if (const char* dir = std::getenv("ZS_SHOT_DIR"); dir && *dir) {
      EXPECT_TRUE(context_->WritePng((std::filesystem::path(dir) / shotName).string()));
    }
  }
  // The colour drawn at a point is `c`, within rounding.
  void ExpectColour(Vec2 p, Color c, const char* what) const {
    const Rgba px = Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_NEAR(px.r, c.r * 255, 3) << what;
    EXPECT_NEAR(px.g, c.g * 255, 3) << what;
    EXPECT_NEAR(px.b, c.b * 255, 3) << what;
  }

  std::unique_ptr<World> world_;
  AdNetworkSettings settings_;
};

TEST_F(AdHouseAdsRenderTest, BannerStripDrawsAtItsAnchor) {
  const AdId id = ads().CreateBanner("unit/b", BannerSize::AdaptivePortrait, BannerAnchor::Bottom);
  ads().Load(id);
  Frames(40);  // the shipped load latency
  PixelRect r;
  ASSERT_TRUE(ads().BannerRect(id, r));
  DrawWorld("ad_banner.png");
  // The icon square at the strip's left, the strip's own colour at its right
  // end, and nothing above it.
  ExpectColour({r.x + r.height * 0.5f, r.y + r.height * 0.5f}, settings_.bannerAccentColor, "icon");
  ExpectColour({r.x + r.width - 3, r.y + 3}, settings_.bannerColor, "strip");
  ExpectColour({r.x + r.width * 0.5f, r.y + r.height + 10}, Color::black(), "above");
  // The banner text drew something light inside the strip.
  const Rgba strip{static_cast<int>(settings_.bannerColor.r * 255),
                   static_cast<int>(settings_.bannerColor.g * 255),
                   static_cast<int>(settings_.bannerColor.b * 255), 255};
  EXPECT_GT(CountDiffering(strip, static_cast<int>(r.x + r.height * 1.2f), static_cast<int>(r.y),
                           static_cast<int>(r.x + r.width - 5), static_cast<int>(r.y + r.height)),
            100);
}

TEST_F(AdHouseAdsRenderTest, VideoOverlayCoversTheScreenWithItsCloseControlOnTop) {
  const AdId banner = ads().CreateBanner("unit/b", BannerSize::Smart, BannerAnchor::Bottom);
  ads().Load(banner);
  const AdId id = ads().CreateRewarded("unit/r");
  ads().Load(id);
  Frames(40);
  ads().Show(id);
  Frames(90);  // a second and a half into the video
  DrawWorld("ad_overlay.png");
  const PixelRect close = ads().CloseRectOn({kWidth, kHeight});
  ExpectColour({close.x + 1, close.y + close.height * 0.5f}, settings_.videoAccentColor, "close frame");
  // The banner is covered: the overlay's colour where the strip was, above
  // the progress bar.
  ExpectColour({kWidth - 3, 30}, settings_.videoColor, "banner covered");
  // Progress: played part on the left of the bottom bar, the rest on the right.
  ExpectColour({3, 2}, settings_.videoAccentColor, "played");
  const Rgba right = Pixel(kWidth - 3, 2);
  EXPECT_LT(right.g, static_cast<int>(settings_.videoAccentColor.g * 255) - 40);
}

}  // namespace
}  // namespace eng::testing
