/*
 * Cycles one interstitial through load, show, close and reload. `loading` blocks a second load
 * while one is running, and `loadFail` marks a failure for IsLoaded to retry. The waiting caller's
 * `actionEnd` runs through CallEnd, on a close or on a refused show.
 */
#include "game/ads/video_manager.h"

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world_api.h"

namespace game {
namespace {

template <void (VideoManager::*Method)()>
eng::AdHandler Forward(VideoManager* self) {
  return [ref = eng::Ref<VideoManager>(self)](const eng::AdNotice&) {
    if (VideoManager* v = ref.get()) (v->*Method)();
  };
}

}  // namespace

void VideoManager::Init(const std::string& videoID) {
  id = videoID;
  CreateAndLoad();
}

void VideoManager::CreateAndLoad() {
  loadFail = false;
  // Creating a second interstitial now would overwrite `ad` and lose the id of the one still
  // loading.
  if (loading) return;
  loading = true;
  eng::AdNetwork& ads = world().Service<eng::AdNetwork>();
  ad = ads.CreateInterstitial(id);
  ads.Subscribe(ad, eng::AdEvent::Closed, Forward<&VideoManager::HandleRewardedAdClosed>(this));
  ads.Subscribe(ad, eng::AdEvent::FailedToLoad, Forward<&VideoManager::OnFailedToLoad>(this));
  ads.Subscribe(ad, eng::AdEvent::Loaded, Forward<&VideoManager::OnLoaded>(this));
  ads.Subscribe(ad, eng::AdEvent::Opening, Forward<&VideoManager::OnOpening>(this));
  ads.Subscribe(ad, eng::AdEvent::FailedToShow, Forward<&VideoManager::OnFailedToShow>(this));
  ads.Load(ad);
}

void VideoManager::Show() {
  eng::AdNetwork& ads = world().Service<eng::AdNetwork>();
  if (ads.IsLoaded(ad)) ads.Show(ad);
}

void VideoManager::Show(std::function<void()> end) {
  actionEnd = std::move(end);
  Show();
}

bool VideoManager::IsLoaded() {
  // The retry happens here, so a failing unit is requested again only as often as someone asks.
  if (loadFail && !loading) CreateAndLoad();
  return world().Service<eng::AdNetwork>().IsLoaded(ad);
}

void VideoManager::CallEnd() {
  if (!actionEnd) return;
  // Emptying the member before the call lets the callback store a new `actionEnd` without having
  // it wiped afterwards.
  auto call = std::move(actionEnd);
  actionEnd = nullptr;
  call();
}

void VideoManager::HandleRewardedAdClosed() {
  CallEnd();
  // The spent ad goes first, because CreateAndLoad overwrites `ad`. Its `loading` guard lets the
  // reload through, since OnLoaded cleared the flag earlier.
  world().Service<eng::AdNetwork>().Destroy(ad);
  CreateAndLoad();
}

void VideoManager::OnLoaded() { loading = false; }

void VideoManager::OnFailedToLoad() {
  // Both flags matter: IsLoaded retries only with `loadFail` set and `loading` clear.
  loading = false;
  loadFail = true;
  world().Service<eng::AdNetwork>().Destroy(ad);
}

void VideoManager::OnOpening() {}

void VideoManager::OnFailedToShow() { CallEnd(); }

void VideoManager::OnDestroy() {
  if (auto* ads = world().FindService<eng::AdNetwork>()) ads->Destroy(ad);
  ad = 0;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::VideoManager)
