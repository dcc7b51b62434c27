// The ad client's frame allocates nothing once warmed up: a banner up and a
// rewarded video playing, with a finger pressing the overlay now and then.
#include <gtest/gtest.h>

#include "bench/alloc_counter.h"
#include "engine/core/world_api.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/services/ad_network.h"

namespace {

TEST(AdFrameAllocations, AVideoOverABannerAllocatesNothingPerFrame) {
  eng::World world(1);
  world.Service<eng::Screen>().SetSize(540, 960);
  eng::AdNetwork& ads = world.Service<eng::AdNetwork>();
  eng::AdNetworkSettings settings;
  settings.videoSeconds = 60;
  ads.Configure(settings);
  ads.Initialize(world, [] {});
  const eng::AdId banner = ads.CreateBanner("unit/b", eng::BannerSize::Smart, eng::BannerAnchor::Top);
  const eng::AdId video = ads.CreateRewarded("unit/r");
  int opened = 0;
  ads.Subscribe(video, eng::AdEvent::Opening, [&](const eng::AdNotice&) { ++opened; });
  ads.Load(banner);
  ads.Load(video);
  world.Tick(1.0f / 60);
  ads.Show(video);
  const eng::RawTouch finger[] = {{1, {270, 480}}};
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // A finger lands away from the close control every half second.
      if (i % 30 == 0) world.input().AssignTouches(finger);
      else if (i % 30 == 5) world.input().AssignTouches({});
      world.Tick(1.0f / 60);
    }
  };
  frames(120);
  const long before = bench::AllocationCount();
  frames(600);
  EXPECT_EQ(bench::AllocationCount() - before, 0);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(ads.showing(), video);
}

}  // namespace
