/*
 * Keeps one rewarded video loaded and reports each show through three callbacks: reward earned,
 * closed and failed. Show stores them, the client's notifications fire them through CallOnce, and
 * ClearActions drops what is left when the show is over. Closing starts the next load at once,
 * whereas a failed load waits for the next IsLoaded call.
 */
#include "game/ads/video_rewarded_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/core/world_api.h"

namespace game {
namespace {

// The action is emptied before it runs, so a repeated notification, or one raised from inside the
// callback, cannot run it twice.
void CallOnce(std::function<void()>& action) {
  if (!action) return;
  auto call = std::move(action);
  action = nullptr;
  call();
}

}  // namespace

void VideoRewardedManager::Init(const std::string& videoID) {
  id = videoID;
  CreateAndLoad();
}

void VideoRewardedManager::CreateAndLoad() {
  loadFail = false;
  eng::AdNetwork& ads = world().Service<eng::AdNetwork>();
  // The previous video is spent (closed) or failed; the client would keep a
  // failed one for ever, so it goes now.
  if (rewardedAd != 0) ads.Destroy(rewardedAd);
  rewardedAd = ads.CreateRewarded(id);
  // Each handler copies this handle, so a notification that arrives after the component is gone
  // does nothing.
  const eng::Ref<VideoRewardedManager> self(this);
  ads.Subscribe(rewardedAd, eng::AdEvent::RewardEarned, [self](const eng::AdNotice&) {
    if (auto* v = self.get()) v->Complete();
  });
  ads.Subscribe(rewardedAd, eng::AdEvent::FailedToLoad, [self](const eng::AdNotice& n) {
    if (auto* v = self.get()) v->HandleRewardedAdFailedToLoad(n.message);
  });
  ads.Subscribe(rewardedAd, eng::AdEvent::FailedToShow, [self](const eng::AdNotice& n) {
    if (auto* v = self.get()) v->HandleRewardedAdFailedToShow(n.message);
  });
  ads.Subscribe(rewardedAd, eng::AdEvent::Closed, [self](const eng::AdNotice&) {
    if (auto* v = self.get()) v->HandleRewardedAdClosed();
  });
  ads.Load(rewardedAd);
}

bool VideoRewardedManager::IsLoaded() {
  // CreateAndLoad clears `loadFail`, so asking again in each frame does not restart a load that is
  // still running.
  if (loadFail) CreateAndLoad();
  return world().Service<eng::AdNetwork>().IsLoaded(rewardedAd);
}

void VideoRewardedManager::Show(std::function<void()> complete, std::function<void()> end,
                                std::function<void()> fail, eng::RewardCaption caption) {
  eng::AdNetwork& ads = world().Service<eng::AdNetwork>();
  // Checked before the callbacks are stored; otherwise a refused request would leave them behind
  // for a later notification to fire. The caller gets no callback in this case.
  if (!ads.IsLoaded(rewardedAd)) return;
  actionComplete = std::move(complete);
  actionEnd = std::move(end);
  actionFail = std::move(fail);
  // The caption is attached before Show, so it is in place when the video appears.
  ads.SetRewardCaption(rewardedAd, std::move(caption));
  ads.Show(rewardedAd);
}

eng::Sequence VideoRewardedManager::WaitVideoReward() {
  co_await eng::Until([this] { return world().Service<eng::AdNetwork>().IsLoaded(rewardedAd); });
  world().Service<eng::AdNetwork>().Show(rewardedAd);
}

void VideoRewardedManager::ClearActions() {
  actionComplete = nullptr;
  actionEnd = nullptr;
  actionFail = nullptr;
}

// Earning the reward does not end the show: `actionEnd` stays stored until the video closes.
void VideoRewardedManager::Complete() {
  CallOnce(actionComplete);
  eng::Log::Warning("HandleRewardedAdUserEarnedReward event received");
}

// If the video is closed before the reward was earned, `actionEnd` still runs and the unused
// `actionComplete` is discarded.
void VideoRewardedManager::HandleRewardedAdClosed() {
  CallOnce(actionEnd);
  // A failure action left from this show would otherwise answer the next
  // video's failed load, releasing a wait that is long over.
  ClearActions();
  eng::Log::Warning("HandleRewardedAdClosed event received");
  CreateAndLoad();
}

void VideoRewardedManager::HandleRewardedAdFailedToLoad(std::string_view message) {
  // Only the flag is set here; the failed ad itself is destroyed by the next CreateAndLoad.
  loadFail = true;
  CallOnce(actionFail);
  eng::Log::Warning("HandleRewardedAdFailedToLoad event received with message: " +
                    std::string(message));
}

// A refused show answers with the failure action alone, and ClearActions then discards the end
// action uncalled. Callers must therefore release their wait in both callbacks.
void VideoRewardedManager::HandleRewardedAdFailedToShow(std::string_view message) {
  CallOnce(actionFail);
  ClearActions();
  eng::Log::Warning("HandleRewardedAdFailedToShow event received with message: " +
                    std::string(message));
}

void VideoRewardedManager::OnDestroy() {
  // Needed because the client holds the ad under its id, and dropping the component's number would
  // not release it.
  if (auto* ads = world().FindService<eng::AdNetwork>()) ads->Destroy(rewardedAd);
  rewardedAd = 0;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::VideoRewardedManager)
