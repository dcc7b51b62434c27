#pragma once
// AdNetwork: the ad network client of the platform, a World service. It owns
// every ad object the game makes (banner views, interstitial and rewarded
// videos), decides each load's outcome from its settings, and serves house
// ads of its own: a banner strip at the banner's anchor and full-screen
// videos with a countdown and a close control, drawn over every canvas.
//
// Promises:
// - Every outcome reaches the game as a notification delivered at one point
//   of the frame (the Input stage, before Start and Update), never from inside
//   the call that caused it. A fully watched rewarded video notifies
//   RewardEarned before Closed; one closed early notifies only Closed.
// - Time is unscaled: the game pauses under a video and the video still runs.
// - A fill rate between 0 and 1 draws from the World's seeded Random, so a
//   seeded run repeats; 0 and 1 draw nothing.
// - A banner with an empty unit identifier is never made (id 0); every call
//   with id 0 or a stale id does nothing. A video with an empty unit
//   identifier fails to load. No failure throws or stops the game.
// - While a video shows, the pointer is the video's: widgets and the game see
//   no finger. A press on the close control closes it.
// - Interstitials keep the settings' frequency cap; rewarded videos never
//   are capped. Every video that starts is reported to the World's
//   analytics client, when it runs, as "ad_impression" with its "ad_format"
//   ("interstitial" or "rewarded") and "ad_unit_id".
// - What was loaded, shown, rewarded and closed is recorded for tests.
// - The frame step allocates nothing once warmed up.
//
// Game-loop thread only.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/canvas_draw_list.h"
#include "engine/services/ad_settings.h"
#include "engine/ui/screen_overlay.h"

namespace eng {

class World;

using AdId = uint32_t;  // 0: no ad object

enum class AdFormat { Banner, Interstitial, Rewarded };

// Smart: the whole screen width, height chosen by the client. AdaptivePortrait:
// the width of the screen held upright, height from the adaptive aspect.
enum class BannerSize { Smart, AdaptivePortrait };
enum class BannerAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AdEvent { Loaded, FailedToLoad, Opening, RewardEarned, FailedToShow, Closed };
inline constexpr size_t kAdEventCount = 6;

struct AdNotice {
  AdId id = 0;
  AdEvent event = AdEvent::Loaded;
  // Why a load or show failed; empty otherwise. Valid during the call only.
  std::string_view message;
};
using AdHandler = std::function<void(const AdNotice&)>;

// What a rewarded video tells the player while it plays, in the game's
// words and language: a title telling it from an interstitial, what it
// gives, when that is earned ("{s}" stands for the seconds left), and a
// note (what closing early costs). Empty texts are left out.
struct RewardCaption {
  std::string title, gives, when, note;
};

// One line of the record tests read.
enum class AdRecordKind { Initialized, LoadStarted, Loaded, LoadFailed, Shown, ShowFailed,
                          Rewarded, Closed, Destroyed };
struct AdRecord {
  AdRecordKind kind;
  AdFormat format;
  AdId id;
  double time;  // seconds of the client's unscaled clock
};

class AdNetwork final : public ScreenOverlay {
 public:
  // The record keeps this many lines at most; older ones drop out.
  static constexpr size_t kRecordCapacity = 256;

  AdNetwork() = default;
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // --- Settings (before Initialize) ---------------------------------------
  // Fixes the settings; without it Initialize reads them from the data asset
  // and the environment (LoadAdNetworkSettings).
  void Configure(const AdNetworkSettings& settings);
  // Someone watches the screen (the window): videos last videoSeconds.
  // Otherwise they end at once unless the settings were fixed by Configure or
  // ZS_ADS_VIDEO_SECONDS.
  void SetWatched(bool watched) { watched_ = watched; }
  const AdNetworkSettings& settings() const { return settings_; }

  // --- Start-up ------------------------------------------------------------
  // Hooks the client into the World's frame and reports completion on the
  // next frame step. Calling it again reports completion again.
  void Initialize(World& world, std::function<void()> onComplete);
  bool initialized() const { return initialized_; }

  // --- Ad objects ----------------------------------------------------------
  AdId CreateBanner(std::string_view unitId, BannerSize size, BannerAnchor anchor);
  AdId CreateInterstitial(std::string_view unitId);
  AdId CreateRewarded(std::string_view unitId);
  // One handler per event and object; subscribing again replaces it. Safe
  // from inside a handler, for the handler's own event too.
  void Subscribe(AdId id, AdEvent event, AdHandler handler);
  void Unsubscribe(AdId id, AdEvent event);
  // Starts a load (its outcome arrives as Loaded or FailedToLoad). Does
  // nothing while one runs, when already loaded, or while showing.
  void Load(AdId id);
  bool IsLoaded(AdId id) const;
  // Banner: visible once loaded (the default). Video: plays it if loaded,
  // otherwise FailedToShow.
  void Show(AdId id);
  void Hide(AdId id);  // banners only
  // A video on screen is closed (Closed, no reward) before it goes.
  void Destroy(AdId id);
  bool Exists(AdId id) const;
  // Rewarded videos: the caption drawn over it while it plays.
  void SetRewardCaption(AdId id, RewardCaption caption);

  // Where a banner draws now, in window pixels; false when it is not drawn
  // (not loaded, hidden, destroyed, or a video covers the screen).
  bool BannerRect(AdId id, PixelRect& out) const;
  // The rectangle of a banner of that size and anchor on a screen.
  PixelRect BannerRectOn(BannerSize size, BannerAnchor anchor, Vec2 screen) const;
  // The close control of the video overlay on a screen.
  PixelRect CloseRectOn(Vec2 screen) const;
  // The video on screen, or 0.
  AdId showing() const { return showing_; }
  // Seconds the video on screen has left; 0 when none.
  float secondsLeft() const;
  // Closes the video on screen as its close control does (early: no reward).
  void CloseVideo();

  // --- Record --------------------------------------------------------------
  const std::deque<AdRecord>& records() const { return records_; }
  size_t Count(AdRecordKind kind) const { return counts_[static_cast<size_t>(kind)]; }
  void ClearRecords();

  // --- The frame step (the hook calls it; tests may too) ------------------
  void Step(float unscaledSeconds);

  // ScreenOverlay
  void AppendTo(CanvasDrawList& list, Vec2 screen) const override;
  bool capturesPointer() const override { return showing_ != 0; }
  void OnPointerDown(Vec2 screenPoint) override;

 private:
  enum class State { Idle, Loading, Loaded, Failed, Showing, Spent };
  struct Object {
    AdId id = 0;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    State state = State::Idle;
    double readyAt = 0;       // Loading: when the outcome is due
    const char* outcome = nullptr;  // Loading: null fills, else why it fails
    BannerSize size = BannerSize::Smart;
    BannerAnchor anchor = BannerAnchor::Bottom;
    bool visible = true;      // banners
    bool destroyed = false;   // removed after the notifications of this step
    double shownFor = 0;      // Showing: seconds on screen
    RewardCaption caption;    // rewarded videos
    std::array<AdHandler, kAdEventCount> handlers;
    std::array<uint32_t, kAdEventCount> handlerSerial{};  // bumped by (un)subscribe
  };
  struct Pending {
    AdId id;        // 0: the initialisation completion
    AdEvent event;
    const char* message;
  };

  AdId Create(AdFormat format, std::string_view unitId);
  Object* Find(AdId id);
  const Object* Find(AdId id) const;
  void Post(AdId id, AdEvent event, const char* message = "");
  void Record(AdRecordKind kind, const Object& object);
  void Finish(Object& video, bool watchedToEnd);
  void Deliver();
  void Call(AdId id, AdEvent event, std::string_view message);
  void Sweep();
  float VideoLength() const;
  // The next interstitial request would break the frequency cap.
  bool Capped() const;
  // "ad_impression" to the World's analytics client, when it runs.
  void ReportImpression(const Object& video);

  World* world_ = nullptr;
  uint64_t hookId_ = 0;
  AdNetworkSettings settings_;
  bool configured_ = false;
  bool watched_ = false;
  bool initialized_ = false;
  std::function<void()> onComplete_;
  double clock_ = 0;  // unscaled seconds since Initialize
  AdId nextId_ = 1;
  AdId showing_ = 0;
  std::vector<Object> objects_;
  std::vector<Pending> pending_, delivering_;
  std::deque<AdRecord> records_;
  std::array<size_t, 9> counts_{};
  // The interstitial frequency cap: requests to show one so far, and when
  // the last one started (unscaled seconds of clock_).
  int32_t interstitialRequests_ = 0;
  double lastInterstitialAt_ = 0;
  bool interstitialShown_ = false;
};

}  // namespace eng
