// The continue video of a real stage through the real ad manager and client,
// under every outcome the client can give: the reward reaches the game
// before the close, and no outcome leaves the stage screen waiting.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/entity.h"
#include "engine/services/ad_network.h"
#include "engine/services/analytics_client.h"
#include "game/ads/banner_manager.h"
#include "game/ads/show_banner.h"
#include "game/core/event_manager.h"
#include "game/ui/ui_stage.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

struct ContinueCase {
  const char* name;
  float fillRate;
  bool loadFailure, showFailure, closeEarly;
  int alive;          // "Alive" raised: the continue was granted
  bool noVideo;       // the noVideo panel came up instead of a video
};

const ContinueCase kCases[] = {
    {"watched", 1, false, false, false, 1, false},
    {"closed early", 1, false, false, true, 0, false},
    {"show fails", 1, false, true, false, 0, false},
    {"no fill", 0, false, false, false, 0, true},
    {"load fails", 1, true, false, false, 0, true},
};

TEST(StageVideos, AContinueEndsUnderEveryClientOutcome) {
  for (const ContinueCase& c : kCases) {
    SCOPED_TRACE(c.name);
    testing_support::GameRun run;
    ASSERT_TRUE(run.started()) << run.startError();
    eng::AdNetworkSettings settings;
    settings.loadLatency = 0;
    settings.videoSeconds = 1;
    settings.fillRate = c.fillRate;
    settings.loadFailure = c.loadFailure;
    settings.showFailure = c.showFailure;
    run.world().Service<eng::AdNetwork>().Configure(settings);
    ASSERT_TRUE(run.UntilLobby());
    run.world().Service<eng::AnalyticsClient>().SetCapture(true);
    run.Tap(270, 480);
    UIStage* screen = run.world().Find("Canvas")->GetComponent<UIStage>();
    ASSERT_NE(screen, nullptr);
    EventManager::instance().InvokeEvent("PlayerDead");
    screen->Continue();
    run.Frames(2);
    if (c.closeEarly) run.world().Service<eng::AdNetwork>().CloseVideo();
    run.Seconds(1.5f);
    EXPECT_EQ(run.events().Count("Alive"), c.alive);
    EXPECT_FALSE(screen->waitingVideo) << "the stage screen still waits for a video";
    EXPECT_EQ(screen->noVideo && screen->noVideo->activeSelf(), c.noVideo);
    int placements = 0;
    for (const auto& e : run.world().Service<eng::AnalyticsClient>().capturedEvents())
      if (e.name == "rewarded_triggered") ++placements;
    EXPECT_EQ(placements, c.noVideo ? 0 : 1);
  }
}

TEST(StageVideos, TheLobbyBannerLeavesForAStageAndComesBackAfterIt) {
  testing_support::GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  run.Frames(40);  // the banner's load takes its latency
  auto drawn = [&] {
    ShowBanner* b = run.world().Find("Canvas/Lobby")->GetComponent<ShowBanner>();
    eng::PixelRect r;
    return b->banner && run.world().Service<eng::AdNetwork>().BannerRect(b->banner->bannerView, r);
  };
  EXPECT_TRUE(drawn());
  run.Tap(270, 480);
  EXPECT_FALSE(drawn());
  EventManager::instance().InvokeEvent("EndStage");
  run.Frames(1);
  EXPECT_TRUE(drawn());
}

}  // namespace
}  // namespace game
