/*
 * Drives the ad client frame by frame through a World and checks what the game gets to hear. The
 * fixture builds a World, configures and initialises the client in it, and ticks once; tests then
 * create ad objects, load them, show them and compare the recorded notifications. Requests take
 * effect in two steps: the call changes the client's state, and the notification comes with a
 * later tick, so most expectations depend on how many frames have run. The settings tests at the
 * end work on plain settings values and a stand-alone World instead of the fixture.
 */
#include "engine/platform/input.h"
#include "engine/services/ad_network.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/screen.h"
#include "engine/services/analytics_client.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_draw.h"

namespace eng {
namespace {

// Frame counts in the tests are seconds times 60, so Tick(30) is half a second of unscaled time.
constexpr float kFrame = 1.0f / 60.0f;

// What one ad object told the game, in order.
struct Heard {
  // Both lists grow by one per notification, so messages[i] belongs to events[i].
  std::vector<AdEvent> events;
  std::vector<std::string> messages;
};

// Holds the World under test together with what its handlers recorded. The handlers capture the
// fixture itself, so they write into heard_ wherever a tick happens to deliver them.
class AdNetworkTest : public ::testing::Test {
 protected:
  // The old World goes first because two may not exist together. The settings are handed over
  // before Initialize, and the closing tick lets the completion arrive, so a test begins with a
  // client that is ready. The screen is 1080x1920, which CloseRectOn and AppendTo are later given
  // as well.
  void Start(AdNetworkSettings settings = {}, uint64_t seed = 1) {
    world_.reset();  // one World at a time
    world_ = std::make_unique<World>(seed);
    SetScreenSize(*world_, 1080, 1920);
    ads().Configure(settings);
    ads().Initialize(*world_, [this] { ++completions_; });
    Tick();
  }
  AdNetwork& ads() { return world_->Service<AdNetwork>(); }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->Tick(kFrame);
  }
  // Subscribes one recorder per event kind. A later Subscribe for the same id and event takes the
  // recorder's place, after which that event no longer shows up in heard_.
  void Listen(AdId id) {
    for (AdEvent e : {AdEvent::Loaded, AdEvent::FailedToLoad, AdEvent::Opening,
                      AdEvent::RewardEarned, AdEvent::FailedToShow, AdEvent::Closed})
      ads().Subscribe(id, e, [this, id](const AdNotice& n) {
        heard_[id].events.push_back(n.event);
        heard_[id].messages.emplace_back(n.message);
      });
  }
  std::vector<AdEvent>& events(AdId id) { return heard_[id].events; }
  // Makes a video of that format, listens to it and lets its load finish.
  AdId LoadedVideo(AdFormat format, std::string_view unit = "unit/video") {
    const AdId id =
        format == AdFormat::Rewarded ? ads().CreateRewarded(unit) : ads().CreateInterstitial(unit);
    // Listening comes before Load so that the outcome of the load is the first thing recorded. One
    // tick is enough only when the settings give no noticeable load latency. With failure settings
    // the id is returned all the same, but its load has failed, which the failure test relies on.
    Listen(id);
    ads().Load(id);
    Tick();
    return id;
  }
  // Builds the draw list from the World's present state without ticking, so a banner change can be
  // checked before the next frame.
  size_t DrawnItems() {
    CanvasDrawList list;
    BuildCanvasDrawList(*world_, list);
    return list.order.size();
  }

  std::unique_ptr<World> world_;
  int completions_ = 0;
  // Keyed by id alone, so tests that run several cases clear it between Worlds; otherwise an id
  // handed out again would start with old events.
  std::map<AdId, Heard> heard_;
  std::filesystem::path testing_support_dir_;
};

using E = AdEvent;

TEST_F(AdNetworkTest, InitialisationAndOutcomesArriveOnTheFrameLoopNotInTheCall) {
  // Start is not used here because it ticks, and this test needs the state between Initialize and
  // the first frame.
  world_ = std::make_unique<World>(1);
  ads().Configure({});
  ads().Initialize(*world_, [this] { ++completions_; });
  EXPECT_EQ(completions_, 0);
  EXPECT_FALSE(ads().initialized());
  Tick();
  EXPECT_EQ(completions_, 1);
  EXPECT_TRUE(ads().initialized());

  const AdId id = ads().CreateRewarded("unit/r");
  Listen(id);
  ads().Load(id);
  EXPECT_TRUE(events(id).empty());
  EXPECT_FALSE(ads().IsLoaded(id));
  Tick();
  EXPECT_EQ(events(id), (std::vector<E>{E::Loaded}));
  // Show marks the video as showing at once, but Opening waits for a tick, so the list still holds
  // just Loaded.
  ads().Show(id);
  EXPECT_EQ(events(id).size(), 1u);
  EXPECT_EQ(ads().showing(), id);
}

TEST_F(AdNetworkTest, VideosNotifyInOrderRewardBeforeCloseAndOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    AdFormat format;
    bool closeEarly;
    std::vector<E> expected;
  };
  const Case cases[] = {
      {"rewarded watched", AdFormat::Rewarded, false, {E::Loaded, E::Opening, E::RewardEarned, E::Closed}},
      {"rewarded closed early", AdFormat::Rewarded, true, {E::Loaded, E::Opening, E::Closed}},
      {"interstitial watched", AdFormat::Interstitial, false, {E::Loaded, E::Opening, E::Closed}},
      {"interstitial skipped", AdFormat::Interstitial, true, {E::Loaded, E::Opening, E::Closed}},
  };
  // Each case gets a new World, so the Rewarded count checked below starts from zero.
  for (const Case& c : cases) {
    AdNetworkSettings s;
    s.videoSeconds = 1;
    Start(s);
    const AdId id = LoadedVideo(c.format);
    ads().Show(id);
    // The game pauses under a video; the video runs on unscaled time.
    world_->time().timeScale = 0;
    // Thirty frames are 0.5 s of the 1 s video, leaving 0.5 s. The tolerance of 0.02 is slightly
    // more than one frame (0.0167 s).
    Tick(30);
    EXPECT_EQ(ads().showing(), id) << c.name;
    EXPECT_NEAR(ads().secondsLeft(), 0.5f, 0.02f) << c.name;
    if (c.closeEarly) ads().CloseVideo();
    // Forty more frames make 70, or about 1.17 s, which is past the end of a video that was not
    // closed early.
    Tick(40);
    EXPECT_EQ(events(id), c.expected) << c.name;
    EXPECT_EQ(ads().showing(), 0u) << c.name;
    // A shown video is spent: the game makes a new object for the next one.
    EXPECT_FALSE(ads().Exists(id)) << c.name;
    // The record counts rewards earned, not rewarded videos shown: the rewarded video that is
    // closed early leaves it at 0.
    EXPECT_EQ(ads().Count(AdRecordKind::Rewarded),
              c.format == AdFormat::Rewarded && !c.closeEarly ? 1u : 0u) << c.name;
    heard_.clear();
  }
}

TEST_F(AdNetworkTest, ZeroLengthVideoOpensRewardsAndClosesOnTheNextFrame) {
  AdNetworkSettings s;
  s.videoSeconds = 0;
  Start(s);
  const AdId id = LoadedVideo(AdFormat::Rewarded);
  ads().Show(id);
  // A single tick has to deliver all three remaining notifications, still in the order open,
  // reward, close.
  Tick();
  EXPECT_EQ(events(id), (std::vector<E>{E::Loaded, E::Opening, E::RewardEarned, E::Closed}));
}

TEST_F(AdNetworkTest, FailuresReachTheGameAsNotificationsWithTheirReason) {
  struct Case {
    const char* name;
    AdNetworkSettings settings;
    std::string_view unit;
    std::vector<E> expected;
    const char* message;  // of the last notification
  };
  AdNetworkSettings noFill, loadFail, showFail;
  noFill.fillRate = 0;
  loadFail.loadFailure = true;
  showFail.showFailure = true;
  const Case cases[] = {
      {"fill rate 0", noFill, "unit/v", {E::FailedToLoad, E::FailedToShow}, "the video is not loaded"},
      {"load failure", loadFail, "unit/v", {E::FailedToLoad, E::FailedToShow}, "the video is not loaded"},
      {"empty unit", {}, "", {E::FailedToLoad, E::FailedToShow}, "the video is not loaded"},
      {"show failure", showFail, "unit/v", {E::Loaded, E::FailedToShow}, "the video could not be shown"},
  };
  // Paired with cases by index: entry i is the message of the first notification, while
  // Case::message is that of the last. A new case needs an entry in both arrays.
  const char* loadMessages[] = {"no fill", "network error", "no ad unit identifier", ""};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Start(c.settings);
    const AdId id = LoadedVideo(AdFormat::Rewarded, c.unit);
    EXPECT_EQ(heard_[id].messages.at(0), loadMessages[i]) << c.name;
    // Show is called even after a failed load. The game then hears FailedToShow on the next tick
    // instead of waiting for a video that will not open.
    ads().Show(id);
    Tick();
    EXPECT_EQ(events(id), c.expected) << c.name;
    EXPECT_EQ(heard_[id].messages.back(), c.message) << c.name;
    EXPECT_EQ(ads().showing(), 0u) << c.name;
    EXPECT_EQ(ads().Count(AdRecordKind::Rewarded), 0u) << c.name;
    heard_.clear();
  }
}

TEST_F(AdNetworkTest, LoadLatencyRunsOnUnscaledTimeAndAFailedLoadMayBeRetried) {
  AdNetworkSettings s;
  // Half a second is 30 frames: after 25 (0.42 s) nothing may have arrived, and after 35 (0.58 s)
  // the failure must have.
  s.loadLatency = 0.5f;
  s.loadFailure = true;
  Start(s);
  // With scaled time stopped, the latency can run out only on the unscaled clock.
  world_->time().timeScale = 0;
  const AdId id = ads().CreateInterstitial("unit/i");
  Listen(id);
  ads().Load(id);
  ads().Load(id);  // a load already running: nothing more
  Tick(25);
  EXPECT_TRUE(events(id).empty());
  Tick(10);
  EXPECT_EQ(events(id), (std::vector<E>{E::FailedToLoad}));
  ads().Load(id);
  Tick(35);
  EXPECT_EQ(events(id), (std::vector<E>{E::FailedToLoad, E::FailedToLoad}));
  // Load was called three times, but the second call fell into a running load, so two starts are
  // recorded.
  EXPECT_EQ(ads().Count(AdRecordKind::LoadStarted), 2u);
}

TEST_F(AdNetworkTest, HandlersMayReplaceOrDropThemselvesAndMakeTheNextVideo) {
  AdNetworkSettings failing;
  failing.loadFailure = true;
  Start(failing);
  const AdId a = ads().CreateInterstitial("unit/a");
  const AdId b = ads().CreateInterstitial("unit/b");
  int aCalls = 0, bFirst = 0, bSecond = 0;
  // The handler removes its own subscription while it is running, so the client has to cope with
  // its handlers changing during delivery.
  ads().Subscribe(a, E::FailedToLoad, [&](const AdNotice&) {
    ++aCalls;
    ads().Unsubscribe(a, E::FailedToLoad);
  });
  ads().Subscribe(b, E::FailedToLoad, [&](const AdNotice&) {
    ++bFirst;
    ads().Subscribe(b, E::FailedToLoad, [&](const AdNotice&) { ++bSecond; });
  });
  // Round one reaches a's handler and b's first handler. In round two a has no handler left and
  // b's replacement answers, so all three counters end at 1.
  for (int i = 0; i < 2; ++i) {
    ads().Load(a);
    ads().Load(b);
    Tick();
  }
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(bFirst, 1);
  EXPECT_EQ(bSecond, 1);

  AdNetworkSettings instant;
  instant.videoSeconds = 0;
  Start(instant);
  const AdId first = LoadedVideo(AdFormat::Rewarded);
  AdId next = 0;
  // Takes the place of the Closed recorder that LoadedVideo installed. The variable next is
  // captured by reference, and its value of 0 until then shows whether the handler ran.
  ads().Subscribe(first, E::Closed, [&](const AdNotice&) {
    // What the game does on close: the next video, made and loaded at once,
    // while the client grows its list of objects.
    for (int i = 0; i < 8; ++i) ads().Destroy(ads().CreateInterstitial("unit/spare"));
    next = ads().CreateRewarded("unit/r");
    ads().Load(next);
  });
  ads().Show(first);
  Tick();
  ASSERT_NE(next, 0u);
  // The load was started from inside the tick that delivered Closed, so its result comes with the
  // following tick and not within the same one.
  EXPECT_FALSE(ads().IsLoaded(next));
  Tick();
  EXPECT_TRUE(ads().IsLoaded(next));
}

TEST_F(AdNetworkTest, BannerShowsOnceLoadedAndHideShowDestroyTakeEffect) {
  Start();
  EXPECT_EQ(ads().CreateBanner("", BannerSize::Smart, BannerAnchor::Top), 0u);
  // Id 0 stands for "no banner": every call with it does nothing.
  ads().Load(0);
  ads().Show(0);
  ads().Destroy(0);
  Tick();
  EXPECT_EQ(ads().Count(AdRecordKind::LoadStarted), 0u);
  EXPECT_EQ(DrawnItems(), 0u);

  // From here on the banner goes through its whole life: BannerRect gives a rectangle only while
  // the banner is loaded and not hidden. No Show call is needed for its first appearance.
  const AdId id = ads().CreateBanner("unit/b", BannerSize::AdaptivePortrait, BannerAnchor::Bottom);
  Listen(id);
  PixelRect r;
  EXPECT_FALSE(ads().BannerRect(id, r));
  ads().Load(id);
  Tick();
  EXPECT_EQ(events(id), (std::vector<E>{E::Loaded}));
  ASSERT_TRUE(ads().BannerRect(id, r));
  EXPECT_GT(DrawnItems(), 0u);
  // No tick stands between Hide or Show and the checks, because both must change the rectangle,
  // and Hide the drawing too, straight away.
  ads().Hide(id);
  EXPECT_FALSE(ads().BannerRect(id, r));
  EXPECT_EQ(DrawnItems(), 0u);
  ads().Show(id);
  EXPECT_TRUE(ads().BannerRect(id, r));
  ads().Destroy(id);
  Tick();
  EXPECT_FALSE(ads().BannerRect(id, r));
  EXPECT_EQ(DrawnItems(), 0u);
}

TEST_F(AdNetworkTest, BannersSitAtTheirAnchorsInBothSizes) {
  Start();
  struct Case {
    BannerSize size;
    BannerAnchor anchor;
    Vec2 screen;
    PixelRect expected;
  };
  // Reference width 1080 held upright: a 540-wide portrait screen is half
  // scale; the adaptive banner of a landscape screen is as wide as its height.
  const Case cases[] = {
      {BannerSize::Smart, BannerAnchor::Top, {540, 960}, {0, 885, 540, 75}},
      {BannerSize::Smart, BannerAnchor::Bottom, {540, 960}, {0, 0, 540, 75}},
      {BannerSize::AdaptivePortrait, BannerAnchor::Center, {540, 960}, {0, 437.8125f, 540, 84.375f}},
      {BannerSize::AdaptivePortrait, BannerAnchor::Top, {1920, 1080}, {420, 911.25f, 1080, 168.75f}},
      {BannerSize::AdaptivePortrait, BannerAnchor::TopLeft, {1920, 1080}, {0, 911.25f, 1080, 168.75f}},
      {BannerSize::AdaptivePortrait, BannerAnchor::TopRight, {1920, 1080}, {840, 911.25f, 1080, 168.75f}},
      {BannerSize::AdaptivePortrait, BannerAnchor::Bottom, {1920, 1080}, {420, 0, 1080, 168.75f}},
      {BannerSize::AdaptivePortrait, BannerAnchor::BottomLeft, {1920, 1080}, {0, 0, 1080, 168.75f}},
      {BannerSize::AdaptivePortrait, BannerAnchor::BottomRight, {1920, 1080}, {840, 0, 1080, 168.75f}},
      {BannerSize::Smart, BannerAnchor::Center, {1920, 1080}, {0, 465, 1920, 150}},
  };
  // The origin is the bottom left corner and y grows upwards. Smart spans the screen and is 150
  // units high: at scale 0.5 that is 75, so at the top of 960 it starts at 885. The adaptive
  // height is 168.75 at width 1080: at the top of a 1080-high screen y is 911.25, and centred in
  // 1920 x is (1920 - 1080) / 2 = 420, against the right edge 840.
  for (const Case& c : cases) {
    // Takes the screen size as an argument, so the cases need neither a banner nor a resized
    // window.
    const PixelRect r = ads().BannerRectOn(c.size, c.anchor, c.screen);
    const std::string where = std::to_string(static_cast<int>(c.size)) + "/" +
                              std::to_string(static_cast<int>(c.anchor)) + " on " +
                              std::to_string(c.screen.x);
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << where;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << where;
    EXPECT_FLOAT_EQ(r.width, c.expected.width) << where;
    EXPECT_FLOAT_EQ(r.height, c.expected.height) << where;
  }
}

TEST_F(AdNetworkTest, TheOverlayTakesEveryFingerAndItsCloseControlEndsTheVideoWithoutReward) {
  AdNetworkSettings s;
  // Long enough that the video cannot end by itself here; each Closed below must come from the
  // close control or from Destroy.
  s.videoSeconds = 30;
  Start(s);
  const AdId banner = ads().CreateBanner("unit/b", BannerSize::Smart, BannerAnchor::Bottom);
  // The banner's load finishes in the tick inside LoadedVideo, so it is ready to be covered and
  // later uncovered.
  ads().Load(banner);
  const AdId id = LoadedVideo(AdFormat::Rewarded);
  ads().Show(id);
  Tick();
  PixelRect r;
  EXPECT_FALSE(ads().BannerRect(banner, r));  // the video covers it

  // A finger away from the close control: eaten, the video goes on.
  world_->input().SetTouches({{1, {540, 900}}});
  Tick();
  // The overlay has taken the touch out of the input by the end of the tick, so the game under the
  // video sees no finger.
  EXPECT_EQ(world_->input().touchCount(), 0);
  // The first finger is lifted before a new one, with another id, goes down on the control.
  world_->input().SetTouches({});
  Tick();
  EXPECT_EQ(ads().showing(), id);

  // Asked for the same screen size that Start set, so the middle of this rectangle is where the
  // control really is.
  const PixelRect close = ads().CloseRectOn({1080, 1920});
  world_->input().SetTouches({{2, {close.x + close.width / 2, close.y + close.height / 2}}});
  Tick(2);
  EXPECT_EQ(world_->input().touchCount(), 0);
  EXPECT_EQ(events(id), (std::vector<E>{E::Loaded, E::Opening, E::Closed}));
  EXPECT_TRUE(ads().BannerRect(banner, r));

  // Destroying a video on screen closes it first, so a game waiting for its
  // end is let go.
  const AdId second = LoadedVideo(AdFormat::Rewarded);
  ads().Show(second);
  Tick();
  // The video leaves the screen within the call, but its Closed notification still follows on the
  // next tick, so the handlers outlast Destroy until then.
  ads().Destroy(second);
  EXPECT_EQ(ads().showing(), 0u);
  Tick();
  EXPECT_EQ(events(second), (std::vector<E>{E::Loaded, E::Opening, E::Closed}));
  EXPECT_FALSE(ads().Exists(second));
}

TEST_F(AdNetworkTest, FillDrawsFromTheSeededRandomSoASeedRepeats) {
  // Starts a World with the given seed, makes 32 requests and writes one character for each: '1'
  // for filled, '0' for no fill. Comparing the strings compares whole sequences of draws, not only
  // their totals.
  auto outcomes = [this](uint64_t seed) {
    AdNetworkSettings s;
    s.fillRate = 0.5f;
    Start(s, seed);
    std::string filled;
    for (int i = 0; i < 32; ++i) {
      const AdId id = ads().CreateInterstitial("unit/i");
      ads().Load(id);
      Tick();
      filled += ads().IsLoaded(id) ? '1' : '0';
    }
    return filled;
  };
  const std::string first = outcomes(7);
  EXPECT_EQ(outcomes(7), first);
  EXPECT_NE(outcomes(8), first);
  // A fill rate of 0.5 must give both results within the 32 requests.
  EXPECT_NE(first.find('1'), std::string::npos);
  EXPECT_NE(first.find('0'), std::string::npos);
}

// Overrides are read through a lookup function passed in, so the process environment is not
// touched. A bad value leaves its field alone, logs one error and makes the result false.
TEST(AdNetworkSettingsTest, EnvironmentOverridesAndBadValuesKeepTheDefault) {
  struct Case {
    const char* name;
    const char* value;
    bool ok;
    const char* error;  // fragment of the one error line
  };
  const Case cases[] = {
      {"ZS_ADS_FILL_RATE", "0.25", true, nullptr},
      {"ZS_ADS_FILL_RATE", "lots", false, "ZS_ADS_FILL_RATE: \"lots\" is not a number from 0 to 1; keeping 1"},
      {"ZS_ADS_FILL_RATE", "1.5", false, "ZS_ADS_FILL_RATE: \"1.5\""},
      {"ZS_ADS_VIDEO_SECONDS", "-1", false, "ZS_ADS_VIDEO_SECONDS: \"-1\" is not a number from 0 to 3600; keeping 5"},
      {"ZS_ADS_VIDEO_SECONDS", "nan", false, "ZS_ADS_VIDEO_SECONDS: \"nan\""},
      {"ZS_ADS_LOAD_LATENCY", "2", true, nullptr},
      {"ZS_ADS_LOAD_FAIL", "1", true, nullptr},
      {"ZS_ADS_SHOW_FAIL", "maybe", false, "ZS_ADS_SHOW_FAIL: \"maybe\" is not 0 or 1; keeping 0"},
  };
  for (const Case& c : cases) {
    AdNetworkSettings s;
    LogCapture log;
    const bool ok = ApplyAdEnvironment(
        s, [&](const char* name) { return std::string_view(name) == c.name ? c.value : nullptr; });
    EXPECT_EQ(ok, c.ok) << c.name << "=" << c.value;
    if (c.error) {
      EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name << "=" << c.value;
      // Compares the three fields that the failing cases try to set; latency and load failure have
      // no failing case.
      AdNetworkSettings defaults;
      EXPECT_EQ(s.fillRate, defaults.fillRate);
      EXPECT_EQ(s.videoSeconds, defaults.videoSeconds);
      EXPECT_EQ(s.showFailure, defaults.showFailure);
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.name;
    }
  }
  // Several variables at once: each reaches its own field, and "true" works for a flag as well as
  // "1".
  AdNetworkSettings s;
  const std::map<std::string, const char*> env = {{"ZS_ADS_FILL_RATE", "0.25"},
                                                  {"ZS_ADS_LOAD_FAIL", "true"},
                                                  {"ZS_ADS_LOAD_LATENCY", "2"}};
  ApplyAdEnvironment(s, [&](const char* name) {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second;
  });
  EXPECT_FLOAT_EQ(s.fillRate, 0.25f);
  EXPECT_TRUE(s.loadFailure);
  EXPECT_FLOAT_EQ(s.loadLatency, 2);
}

TEST(AdNetworkSettingsTest, ShippedAssetReadsAndUnwatchedRunsGetZeroLengthVideos) {
  World world;
  world.Service<Resources>().SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources"});
  // The return type is written out because a lambda returning a bare nullptr would otherwise
  // return std::nullptr_t.
  const auto none = [](const char*) -> const char* { return nullptr; };
  const AdNetworkSettings watched = LoadAdNetworkSettings(world, true, none);
  EXPECT_GT(watched.videoSeconds, 0);
  EXPECT_GT(watched.loadLatency, 0);
  EXPECT_EQ(LoadAdNetworkSettings(world, false, none).videoSeconds, 0);
  // An explicit video length wins over the zero that an unwatched run gets, so the override must
  // be applied after it.
  const AdNetworkSettings set = LoadAdNetworkSettings(
      world, false, [](const char* n) { return std::string_view(n) == "ZS_ADS_VIDEO_SECONDS" ? "3" : nullptr; });
  EXPECT_FLOAT_EQ(set.videoSeconds, 3);
}

// The house network's frequency cap: the first two interstitial requests of
// a run get none, then at most one starts every 90 s of the client's
// unscaled clock; rewarded videos are never capped, and every video that
// starts is one "ad_impression" for the analytics.
TEST_F(AdNetworkTest, InterstitialsKeepTheFrequencyCapAndRewardedVideosNever) {
  AdNetworkSettings s;
  s.interstitialSkipFirst = 2;
  s.interstitialGapSeconds = 90;
  // Videos take no time of their own, so the gaps measured below come from the ticks alone.
  s.videoSeconds = 0;
  Start(s);
  // The process id keeps test processes running side by side out of each other's directory.
  testing_support_dir_ = std::filesystem::temp_directory_path() / ("zs_ad_cap_" + std::to_string(::getpid()));
  AnalyticsClient& analytics = world_->Service<AnalyticsClient>();
  analytics.SetCapture(true);
  ASSERT_TRUE(analytics.Initialize("key", testing_support_dir_));
  const AdId inter = LoadedVideo(AdFormat::Interstitial, "unit/inter");
  float shownAt = 0;  // of the World's unscaled clock, which the client's follows
  // Returns only the notifications this request caused, by remembering the list's length
  // beforehand. Each call overwrites shownAt, so after the third it holds the time of the
  // interstitial that was really shown.
  auto request = [&] {
    const size_t before = events(inter).size();
    shownAt = world_->time().unscaledTime;
    ads().Show(inter);
    Tick(2);
    return std::vector<E>(events(inter).begin() + static_cast<std::ptrdiff_t>(before), events(inter).end());
  };
  EXPECT_EQ(request(), std::vector<E>{E::FailedToShow});
  EXPECT_EQ(heard_[inter].messages.back(), "frequency cap");
  EXPECT_EQ(request(), std::vector<E>{E::FailedToShow});
  EXPECT_TRUE(ads().IsLoaded(inter)) << "a capped request keeps the loaded video";
  // The third is shown (and, zero seconds long, closes at once).
  EXPECT_EQ(request(), (std::vector<E>{E::Opening, E::Closed}));

  // Rewarded videos right after it, and again and again: never capped.
  for (int i = 0; i < 3; ++i) {
    const AdId reward = LoadedVideo(AdFormat::Rewarded, "unit/reward");
    ads().Show(reward);
    Tick(2);
    EXPECT_EQ(events(reward), (std::vector<E>{E::Loaded, E::Opening, E::RewardEarned, E::Closed})) << i;
  }

  // 89 s on, paused or not, another interstitial is refused; from 90 s it shows.
  world_->time().timeScale = 0;
  const AdId next = LoadedVideo(AdFormat::Interstitial, "unit/inter");
  while (world_->time().unscaledTime - shownAt < 89) Tick();
  ads().Show(next);
  Tick(2);
  EXPECT_EQ(events(next).back(), E::FailedToShow);
  while (world_->time().unscaledTime - shownAt < 90.05f) Tick();
  // The refused video is still loaded, so it is shown without another Load. The extra 0.05 s is
  // three frames of room, since shownAt was taken just before the first video started.
  ads().Show(next);
  Tick(2);
  EXPECT_EQ(events(next).back(), E::Closed);

  std::vector<std::string> formats;
  for (const AnalyticsClient::SentEvent& e : analytics.capturedEvents())
    if (e.name == "ad_impression") formats.push_back(std::get<std::string>(e.properties[0].second));
  // Five videos started. The three refused requests leave no impression.
  EXPECT_EQ(formats, (std::vector<std::string>{"interstitial", "rewarded", "rewarded", "rewarded", "interstitial"}));
  // The client is shut down before the directory it was initialised with is deleted.
  analytics.Shutdown();
  std::filesystem::remove_all(testing_support_dir_);
}

TEST_F(AdNetworkTest, ARewardedVideoSaysWhatItGivesAndWhenTheInterstitialDoesNot) {
  AdNetworkSettings s;
  s.videoSeconds = 4;
  Start(s);
  // Collects the texts of the ad overlay alone, by letting the client append to an empty list.
  auto texts = [&] {
    CanvasDrawList list;
    ads().AppendTo(list, {1080, 1920});
    std::vector<std::string> out;
    for (const CanvasText& t : list.texts) out.push_back(t.text);
    return out;
  };
  const AdId reward = LoadedVideo(AdFormat::Rewarded);
  ads().SetRewardCaption(reward, {"REWARDED VIDEO", "Reward: a prize", "Yours in {s} s", "Close early: none"});
  ads().Show(reward);
  // Sixty frames are 1 s of the 4 s video, so {s} in the caption becomes 3.
  Tick(60);
  const std::vector<std::string> shown = texts();
  for (const char* want : {"REWARDED VIDEO", "Reward: a prize", "Yours in 3 s", "Close early: none"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), want), shown.end()) << want;
  // The caption replaces the general video text instead of being drawn beside it.
  EXPECT_EQ(std::find(shown.begin(), shown.end(), s.videoText), shown.end());
  ads().CloseVideo();
  Tick(2);

  const AdId inter = LoadedVideo(AdFormat::Interstitial);
  ads().SetRewardCaption(inter, {"REWARDED VIDEO", "Reward: a prize", "", ""});  // not for an interstitial
  ads().Show(inter);
  Tick(2);
  const std::vector<std::string> plain = texts();
  EXPECT_NE(std::find(plain.begin(), plain.end(), s.videoText), plain.end());
  EXPECT_EQ(std::find(plain.begin(), plain.end(), "Reward: a prize"), plain.end());
}

}  // namespace
}  // namespace eng
