/*
 * Brings up the ad client and hands requests to the banner and video components it adds to its own
 * entity. Start builds the identifiers, begins initialisation and publishes the manager through
 * `instance` and the world's VideoAdsSlot. The client's callback merely sets `complete`; the
 * WaitForClient sequence sees the flag and then creates the components. Until then the video
 * handles are null, which the show and readiness methods test for.
 */
#include "game/ads/ad_manager.h"

#include "engine/core/entity.h"
#include "engine/core/sequence.h"
#include "engine/core/world_api.h"
#include "game/ads/ad_units.h"
#include "game/ads/ad_video_provider.h"
#include "game/ads/banner_manager.h"
#include "game/ads/video_manager.h"
#include "game/ads/video_rewarded_manager.h"

namespace game {

AdManager* AdManager::instance = nullptr;

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::Awake() {
  if (dontDestroyOnLoad) world().DontDestroyOnLoad(entity());
}

void AdManager::OnDestroy() {
  // Start of a later manager overwrites `instance`, so it is cleared only if it still points here.
  // The slot below gets the same check, and must be emptied because `provider_` dies with this
  // object.
  if (instance == this) instance = nullptr;
  if (auto* slot = world().FindService<VideoAdsSlot>(); slot && slot->ads == provider_.get())
    slot->ads = nullptr;
}

void AdManager::Start() {
  if (const AdUnits* u = units.get()) {
    ApplicationId = u->ApplicationId;
    android = u->android;
    ios = u->ios;
    BannerIDAndroid = u->BannerIDAndroid;
    BannerIDIos = u->BannerIDIos;
    videoRewardIDAndroid = u->videoRewardIDAndroid;
    videoRewardIDIos = u->videoRewardIDIos;
    videoIDAndroid = u->videoIDAndroid;
    videoIDIos = u->videoIDIos;
  }
  // The application id is joined with a tilde and the unit ids with a slash: parts "pub" and "12"
  // give "pub~12" and "pub/12".
  appId = ApplicationId + "~" + android;
  BannerID = ApplicationId + "/" + BannerIDAndroid;
  VideoRewardID = ApplicationId + "/" + videoRewardIDAndroid;
  VideoID = ApplicationId + "/" + videoIDAndroid;
  // Cleared before Initialize, so that a callback arriving during that call is not overwritten and
  // WaitForClient does not wait for ever.
  complete = false;
  // The callback holds a handle instead of `this`, since the manager may be destroyed before the
  // client answers.
  world().Service<eng::AdNetwork>().Initialize(world(), [self = eng::Ref<AdManager>(this)] {
    if (AdManager* m = self.get()) m->Complete();
  });
  instance = this;
  provider_ = std::make_unique<AdVideoProvider>(*this);
  world().Service<VideoAdsSlot>().ads = provider_.get();
  StartSequence(WaitForClient());
}

eng::Sequence AdManager::WaitForClient() {
  co_await eng::Until([this] { return complete; });
  if (haveBanner) LoadBanner();
  if (haveVideos) {
    auto& rewarded = entity().AddComponent<VideoRewardedManager>();
    videoRewarded = &rewarded;
    rewarded.Init(VideoRewardID);
    auto& interstitial = entity().AddComponent<VideoManager>();
    video = &interstitial;
    interstitial.Init(VideoID);
  }
}

void AdManager::Complete() { complete = true; }

// Without a video component `end` is dropped uncalled, so a caller that waits for it has to ask
// IsVideo first.
void AdManager::ShowVideo(std::function<void()> end) {
  videoFail = false;
  if (VideoManager* v = video.get()) v->Show(std::move(end));
}

void AdManager::ShowVideoReward(std::function<void()> act, std::function<void()> end,
                                std::function<void()> fail, eng::RewardCaption caption) {
  videoRewardFail = false;
  if (VideoRewardedManager* v = videoRewarded.get())
    v->Show(std::move(act), std::move(end), std::move(fail), std::move(caption));
}

BannerManager* AdManager::ShowBanner(const eng::RectTransform* rect, std::function<void()> loaded,
                                     std::function<void()> fail) {
  // One removed this frame is on its way out and not to be reused.
  BannerManager* manager = nullptr;
  std::vector<BannerManager*> found;
  entity().GetComponents(found);
  // The start-up banner is skipped because Init on it would replace its view. Another live
  // BannerManager is reused, which keeps repeated requests from piling up components.
  for (BannerManager* b : found)
    if (!b->destroyRequested() && b != banner.get()) {
      manager = b;
      break;
    }
  if (!manager) manager = &entity().AddComponent<BannerManager>();
  manager->Init(BannerID, rect, std::move(loaded), std::move(fail));
  return manager;
}

// Asking is not a pure query: after a failed load, the component's IsLoaded starts a new one.
bool AdManager::IsVideoReward() {
  VideoRewardedManager* v = videoRewarded.get();
  return v && v->IsLoaded();
}

bool AdManager::IsVideo() {
  VideoManager* v = video.get();
  return v && v->IsLoaded();
}

void AdManager::LoadBanner() {
  auto& b = entity().AddComponent<BannerManager>();
  banner = &b;
  b.Init(BannerID, position);
}

// The identifier strings are not reflected here; Start copies them from `units`.
void AdManager::Reflect(eng::Fields<AdManager>& f) {
  f.Field("dontDestroyOnLoad", &AdManager::dontDestroyOnLoad)
      .Field("haveBanner", &AdManager::haveBanner)
      .Field("haveVideos", &AdManager::haveVideos)
      .Enum("position", &AdManager::position,
            {{"Top", eng::BannerAnchor::Top},
             {"Bottom", eng::BannerAnchor::Bottom},
             {"TopLeft", eng::BannerAnchor::TopLeft},
             {"TopRight", eng::BannerAnchor::TopRight},
             {"BottomLeft", eng::BannerAnchor::BottomLeft},
             {"BottomRight", eng::BannerAnchor::BottomRight},
             {"Center", eng::BannerAnchor::Center}})
      .Field("units", &AdManager::units);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::AdManager)
