// Banners: the banner view of one BannerManager, and the main screen's
// banner in a real run (shown in the lobby, gone in a stage, switched off by
// disableAdds, retried every 3 seconds while it fails).
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/platform/screen.h"
#include "engine/services/ad_network.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_manager.h"
#include "game/ads/show_banner.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60;

// Counts over the client's whole record list, so each retry adds one and the tests compare running
// totals, not differences.
size_t BannerLoads(eng::AdNetwork& ads) {
  size_t n = 0;
  for (const eng::AdRecord& r : ads.records())
    if (r.format == eng::AdFormat::Banner && r.kind == eng::AdRecordKind::LoadStarted) ++n;
  return n;
}

TEST(BannerManagerTest, CallbacksRunOnceAndAnEmptyUnitMakesNothing) {
  struct Case {
    const char* unit;
    float fillRate;
    int loaded, failed;
  };
  const Case cases[] = {{"pub/banner", 1, 1, 0}, {"pub/banner", 0, 0, 1}, {"", 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit + std::to_string(c.fillRate));
    eng::World world(1);
    eng::AdNetwork& ads = world.Service<eng::AdNetwork>();
    eng::AdNetworkSettings s;
    s.fillRate = c.fillRate;
    ads.Configure(s);
    ads.Initialize(world, [] {});
    auto& b = world.CreateEntity("Ads").AddComponent<BannerManager>();
    int loaded = 0, failed = 0;
    b.Init(c.unit, nullptr, [&] { ++loaded; }, [&] { ++failed; });
    // Five ticks leave room for a callback that wrongly runs twice to show up as a count of 2.
    for (int i = 0; i < 5; ++i) world.Tick(kDt);
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(failed, c.failed);
    // A view id other than 0 is also expected in the no-fill case: the view is made before the
    // outcome of its load is known.
    EXPECT_EQ(b.bannerView != 0, *c.unit != '\0');
  }
}

TEST(BannerManagerTest, ASecondRequestDestroysTheFirstViewAndDestructionTheLast) {
  eng::World world(1);
  world.Service<eng::Screen>().SetSize(540, 960);
  eng::AdNetwork& ads = world.Service<eng::AdNetwork>();
  ads.Configure({});
  ads.Initialize(world, [] {});
  auto& b = world.CreateEntity("Ads").AddComponent<BannerManager>();
  b.Init("pub/banner", nullptr, nullptr, nullptr);
  world.Tick(kDt);
  // The id is copied because the second Init puts the new view's id in bannerView.
  const eng::AdId first = b.bannerView;
  b.Init("pub/banner", nullptr, nullptr, nullptr);
  world.Tick(kDt);
  EXPECT_FALSE(ads.Exists(first)) << "a replaced view would keep drawing";
  eng::PixelRect r;
  EXPECT_TRUE(ads.BannerRect(b.bannerView, r));
  // Read before Destroy, since the component that holds the id goes away with it.
  const eng::AdId last = b.bannerView;
  world.Destroy(b);
  world.Tick(kDt);
  EXPECT_FALSE(ads.Exists(last));
}

class MainScreenBanner : public testing::Test {
 protected:
  // Runs before UntilLobby in each test, so the lobby's first banner request already meets this
  // fill rate and no load latency.
  void Start(float fillRate = 1) {
    eng::AdNetworkSettings s;
    s.loadLatency = 0;
    s.fillRate = fillRate;
    ads().Configure(s);
    ASSERT_TRUE(run_.started()) << run_.startError();
  }
  eng::AdNetwork& ads() { return run_.world().Service<eng::AdNetwork>(); }
  // Looked up afresh on each call, and null while there is no lobby entity to find.
  ShowBanner* Component() {
    eng::Entity* lobby = run_.world().Find("Canvas/Lobby");
    return lobby ? lobby->GetComponent<ShowBanner>() : nullptr;
  }
  // True only when the component exists, holds a banner manager and the client reports a rectangle
  // for its view. The order keeps the null checks ahead of their use.
  bool Drawn() {
    ShowBanner* s = Component();
    eng::PixelRect r;
    return s && s->banner && ads().BannerRect(s->banner->bannerView, r);
  }
  // Returns a reference, so a test flips the switch in the game's own progress by assigning to the
  // call.
  int& disableAdds() { return GameGlobal::Instance().gameProgress->disableAdds; }

  testing_support::GameRun run_;
};

TEST_F(MainScreenBanner, ShowsInTheLobbyAfterStartUpAndLeavesWithIt) {
  Start();
  ASSERT_TRUE(run_.UntilLobby());
  run_.Frames(3);
  ASSERT_NE(Component(), nullptr);
  EXPECT_TRUE(Component()->loaded);
  EXPECT_TRUE(Drawn());
  // The entity is kept by reference so it can be switched back on without being looked up while
  // inactive.
  eng::Entity& lobby = Component()->entity();
  lobby.SetActive(false);  // a stage runs
  run_.Frames(1);
  EXPECT_FALSE(Drawn());
  lobby.SetActive(true);
  run_.Frames(1);
  EXPECT_TRUE(Drawn());
}

TEST_F(MainScreenBanner, AdsSwitchedOffMakeNoViewAndTakeALoadedOneAway) {
  Start();
  // Set before the lobby opens, so the total of 0 loads covers the first request as well.
  disableAdds() = 1;
  ASSERT_TRUE(run_.UntilLobby());
  run_.Frames(3);
  EXPECT_EQ(BannerLoads(ads()), 0u);

  disableAdds() = 0;
  run_.Frames(1);
  // Asked for by hand, so the test does not depend on the component noticing that ads are allowed
  // again.
  Component()->Show();
  run_.Frames(3);
  ASSERT_TRUE(Drawn());
  disableAdds() = 1;
  // One frame is enough, with no further call to Show: the drawing stops, the component lets go of
  // its banner and the manager component leaves the ad manager's entity.
  run_.Frames(1);
  EXPECT_FALSE(Drawn());
  EXPECT_FALSE(Component()->banner);
  EXPECT_EQ(AdManager::instance->entity().GetComponent<BannerManager>(), nullptr);
}

TEST_F(MainScreenBanner, AFailingBannerIsRetriedEveryThreeSecondsUntilAdsAreSwitchedOff) {
  // With a fill rate of 0 every load fails, so the total climbs from 1 to 2 after three seconds
  // and to 3 after six.
  Start(0);
  ASSERT_TRUE(run_.UntilLobby());
  run_.Frames(3);
  EXPECT_EQ(BannerLoads(ads()), 1u);
  run_.Seconds(3);
  EXPECT_EQ(BannerLoads(ads()), 2u);
  run_.Seconds(3);
  EXPECT_EQ(BannerLoads(ads()), 3u);
  std::vector<BannerManager*> managers;
  AdManager::instance->entity().GetComponents(managers);
  EXPECT_EQ(managers.size(), 1u) << "every retry uses the same BannerManager";
  disableAdds() = 1;
  // Four seconds run past the moment the next retry would fall due at three.
  run_.Seconds(4);
  EXPECT_EQ(BannerLoads(ads()), 3u) << "a retry due after the switch makes no view";
}

}  // namespace
}  // namespace game
