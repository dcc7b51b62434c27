// The ad manager's videos under every outcome the client can give: filled,
// no fill, a failed load, a failed show, a video closed early. Whatever
// happens, a caller waiting on the end or failure action is let go, and a
// fully watched rewarded video grants its reward before it ends.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/world_api.h"
#include "engine/platform/screen.h"
#include "engine/services/ad_network.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_units.h"
#include "game/ads/video_manager.h"
#include "game/ads/video_rewarded_manager.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60;

struct Outcome {
  float fillRate = 1;
  bool loadFailure = false;
  bool showFailure = false;
};

class AdWorld {
 public:
  explicit AdWorld(Outcome o, bool haveVideos = true) : world_(7) {
    world_.Service<eng::Screen>().SetSize(540, 960);
    settings_.loadLatency = 0;
    settings_.videoSeconds = 1;
    settings_.fillRate = o.fillRate;
    settings_.loadFailure = o.loadFailure;
    settings_.showFailure = o.showFailure;
    ads().Configure(settings_);
    manager_ = &world_.CreateEntity("Ads").AddComponent<AdManager>();
    manager_->haveVideos = haveVideos;
    Frames(4);  // start, client ready, videos made, first loads told
  }
  eng::World& world() { return world_; }
  eng::AdNetwork& ads() { return world_.Service<eng::AdNetwork>(); }
  AdManager& manager() { return *manager_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Tick(kDt);
  }
  void Settings(const std::function<void(eng::AdNetworkSettings&)>& change) {
    change(settings_);
    ads().Configure(settings_);
  }
  size_t Records(eng::AdFormat format, eng::AdRecordKind kind) const {
    size_t n = 0;
    for (const eng::AdRecord& r : const_cast<AdWorld*>(this)->ads().records())
      if (r.format == format && r.kind == kind) ++n;
    return n;
  }

 private:
  eng::World world_;
  eng::AdNetworkSettings settings_;
  AdManager* manager_ = nullptr;
};

struct VideoCase {
  const char* name;
  Outcome outcome;
  bool closeEarly;
  bool ready;             // what the readiness question answers
  const char* rewarded;   // actions the rewarded video calls, in order: R(eward) E(nd) F(ail)
  int interstitialEnds;   // times the interstitial's end action runs
};

const VideoCase kVideoCases[] = {
    {"watched", {}, false, true, "RE", 1},
    {"closed early", {}, true, true, "E", 1},
    {"show fails", {1, false, true}, false, true, "F", 1},
    {"no fill", {0, false, false}, false, false, "", 0},
    {"load fails", {1, true, false}, false, false, "", 0},
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class VideoFlows : public testing::TestWithParam<VideoCase> {};

TEST_P(VideoFlows, RewardedActionsRunOnceInOrderAndNeverLeaveTheCallerWaiting) {
  const VideoCase& c = GetParam();
  AdWorld w(c.outcome);
  ASSERT_EQ(w.manager().IsVideoReward(), c.ready);
  std::string calls;
  w.manager().ShowVideoReward([&] { calls += 'R'; }, [&] { calls += 'E'; }, [&] { calls += 'F'; });
  // The video loaded after this one fails: nothing stored by this show may
  // answer that failure.
  w.Settings([](eng::AdNetworkSettings& s) { s.loadFailure = true; });
  w.Frames(2);
  if (c.closeEarly) w.ads().CloseVideo();
  w.Frames(90);
  EXPECT_EQ(calls, c.rewarded);
  w.manager().IsVideoReward();
  w.Frames(5);
  EXPECT_EQ(calls, c.rewarded);
}

TEST_P(VideoFlows, InterstitialEndsOnceThenTheNextOneLoads) {
  const VideoCase& c = GetParam();
  AdWorld w(c.outcome);
  ASSERT_EQ(w.manager().IsVideo(), c.ready);
  int ends = 0;
  w.manager().ShowVideo([&] { ++ends; });
  w.Frames(2);
  if (c.closeEarly) w.ads().CloseVideo();
  w.Frames(90);
  EXPECT_EQ(ends, c.interstitialEnds);
  if (c.ready && !c.outcome.showFailure) {
    EXPECT_EQ(w.Records(eng::AdFormat::Interstitial, eng::AdRecordKind::LoadStarted), 2u);
    EXPECT_TRUE(w.manager().IsVideo()) << "the next interstitial is ready";
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, VideoFlows, testing::ValuesIn(kVideoCases),
                         [](const testing::TestParamInfo<VideoCase>& p) {
                           std::string n = p.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST(VideoManagerTest, AFailedLoadIsRetriedOnceWhenAskedAndNotAgainWhileItRuns) {
  AdWorld w({1, true, false});
  w.Settings([](eng::AdNetworkSettings& s) { s.loadLatency = 1; });
  const auto loads = [&] { return w.Records(eng::AdFormat::Interstitial, eng::AdRecordKind::LoadStarted); };
  ASSERT_EQ(loads(), 1u);
  EXPECT_FALSE(w.manager().IsVideo());
  EXPECT_EQ(loads(), 2u);
  w.Frames(2);
  EXPECT_FALSE(w.manager().IsVideo());
  EXPECT_EQ(loads(), 2u) << "no second load while one runs";
  // The failed object was destroyed, not left in the client.
  EXPECT_EQ(w.Records(eng::AdFormat::Interstitial, eng::AdRecordKind::Destroyed), 1u);
}

TEST(VideoRewardedManagerTest, AShowOfAVideoNotLoadedCallsNothingThenOrLater) {
  AdWorld w({1, false, false});
  w.Settings([](eng::AdNetworkSettings& s) { s.loadLatency = 0.5f; });
  // Spend the first video so the next one is still loading.
  w.manager().ShowVideoReward(nullptr, nullptr, nullptr);
  w.Frames(65);  // closed at 1 s, the next one due at 1.5 s
  ASSERT_FALSE(w.manager().IsVideoReward());
  int calls = 0;
  w.manager().ShowVideoReward([&] { ++calls; }, [&] { ++calls; }, [&] { ++calls; });
  w.Frames(120);
  EXPECT_TRUE(w.manager().IsVideoReward());
  EXPECT_EQ(calls, 0);
}

TEST(AdManagerTest, BeforeTheClientIsReadyOrWithoutVideosNothingIsReadyAndShowsDoNothing) {
  for (bool haveVideos : {false, true}) {
    SCOPED_TRACE(haveVideos);
    eng::World world(1);
    auto& m = world.CreateEntity("Ads").AddComponent<AdManager>();
    m.haveVideos = haveVideos;
    world.Tick(kDt);  // started; the client reports ready at the next frame
    int calls = 0;
    EXPECT_FALSE(m.IsVideo());
    EXPECT_FALSE(m.IsVideoReward());
    m.ShowVideo([&] { ++calls; });
    m.ShowVideoReward([&] { ++calls; }, [&] { ++calls; }, [&] { ++calls; });
    for (int i = 0; i < 5; ++i) world.Tick(kDt);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(static_cast<bool>(m.video), haveVideos);
    EXPECT_EQ(static_cast<bool>(m.videoRewarded), haveVideos);
  }
}

TEST(AdManagerTest, ComposesItsIdentifiersFromTheUnitSettings) {
  struct Case {
    std::shared_ptr<AdUnits> units;
    const char* banner;
    const char* app;
    const char* video;
  };
  auto custom = std::make_shared<AdUnits>();
  custom->ApplicationId = "pub-1";
  custom->android = "app";
  custom->BannerIDAndroid = "b";
  custom->videoIDAndroid = "v";
  const Case cases[] = {
      {nullptr, "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544~3347511713",
       "ca-app-pub-3940256099942544/1033173712"},
      {custom, "pub-1/b", "pub-1~app", "pub-1/v"},
  };
  for (const Case& c : cases) {
    eng::World world(1);
    auto& m = world.CreateEntity("Ads").AddComponent<AdManager>();
    m.units = c.units;
    world.Tick(kDt);
    EXPECT_EQ(m.BannerID, c.banner);
    EXPECT_EQ(m.appId, c.app);
    EXPECT_EQ(m.VideoID, c.video);
    EXPECT_EQ(m.VideoRewardID, std::string(c.units ? "pub-1/" : "ca-app-pub-3940256099942544/") + "5224354917");
    EXPECT_EQ(AdManager::instance, &m);
  }
}

}  // namespace
}  // namespace game
