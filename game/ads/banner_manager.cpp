/*
 * Owns a single banner view in the ad client and turns the client's notifications into one-time
 * callbacks. Both Init overloads create a view, swap it in through Replace, subscribe, and only
 * then start loading, so that no notification is missed. OnLoad and OnAdFailed run the stored
 * callback and then drop their subscription.
 */
#include "game/ads/banner_manager.h"

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world_api.h"

namespace game {
namespace {

// The handlers hold the component by handle: a notification for a banner
// whose component is gone reaches nobody.
template <void (BannerManager::*Method)()>
eng::AdHandler Forward(BannerManager* self) {
  // The handler is a template argument, so each instantiation calls one fixed method and discards
  // the notice.
  return [ref = eng::Ref<BannerManager>(self)](const eng::AdNotice&) {
    if (BannerManager* b = ref.get()) (b->*Method)();
  };
}

}  // namespace

void BannerManager::Replace(eng::AdId view) {
  // A replaced view that is not destroyed would keep drawing (and loading)
  // beside the new one.
  if (bannerView != 0) world().Service<eng::AdNetwork>().Destroy(bannerView);
  bannerView = view;
}

void BannerManager::Init(const std::string& bannerID, eng::BannerAnchor pos) {
  // Returning before Replace leaves a view from an earlier Init in place.
  if (bannerID.empty()) return;
  eng::AdNetwork& ads = world().Service<eng::AdNetwork>();
  Replace(ads.CreateBanner(bannerID, eng::BannerSize::Smart, pos));
  ads.Subscribe(bannerView, eng::AdEvent::Loaded, Forward<&BannerManager::OnLoad>(this));
  ads.Load(bannerView);
}

void BannerManager::Init(const std::string& bannerID, const eng::RectTransform* /*rect*/,
                         std::function<void()> onLoad, std::function<void()> onFail) {
  if (bannerID.empty()) return;
  eng::Log::Error("Asking banner");
  // These overwrite the callbacks of an earlier request on a reused component; whichever had not
  // run yet is lost.
  loaded = std::move(onLoad);
  failed = std::move(onFail);
  eng::AdNetwork& ads = world().Service<eng::AdNetwork>();
  Replace(ads.CreateBanner(bannerID, eng::BannerSize::AdaptivePortrait, eng::BannerAnchor::Bottom));
  ads.Subscribe(bannerView, eng::AdEvent::FailedToLoad, Forward<&BannerManager::OnAdFailed>(this));
  ads.Subscribe(bannerView, eng::AdEvent::Loaded, Forward<&BannerManager::OnLoad>(this));
  ads.Load(bannerView);
}

void BannerManager::Show() {
  eng::Log::Error("Show");
  world().Service<eng::AdNetwork>().Show(bannerView);
}

void BannerManager::Hide() { world().Service<eng::AdNetwork>().Hide(bannerView); }

void BannerManager::OnLoad() {
  if (loaded) {
    // Moved out and cleared before the call, so a notification that arrives while the callback
    // runs finds nothing to call again.
    auto call = std::move(loaded);
    loaded = nullptr;
    call();
  }
  world().Service<eng::AdNetwork>().Unsubscribe(bannerView, eng::AdEvent::Loaded);
}

void BannerManager::OnAdFailed() {
  if (failed) {
    auto call = std::move(failed);
    failed = nullptr;
    call();
  }
  world().Service<eng::AdNetwork>().Unsubscribe(bannerView, eng::AdEvent::FailedToLoad);
}

void BannerManager::OnDestroy() {
  if (bannerView == 0) return;
  // FindService may return null, for example when the world is being torn down, so the pointer is
  // tested instead of requiring the service.
  if (auto* ads = world().FindService<eng::AdNetwork>()) ads->Destroy(bannerView);
  bannerView = 0;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::BannerManager)
