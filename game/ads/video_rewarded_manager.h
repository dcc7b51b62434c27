#pragma once
// VideoRewardedManager: keeps one rewarded video of the ad client loading or
// ready, shows it on request and hands the outcome back through three
// actions: reward earned, video ended, video failed. The client tells a
// fully watched video's reward before its close, so the reward action runs
// before the end action. Each action runs at most once, and a show's actions
// end with it: whatever was not called when the video closed or failed to
// show is dropped. After each close the next video loads; a failed load is
// retried only when someone asks whether a video is ready. Reached through
// AdManager.
#include <functional>
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/services/ad_network.h"

namespace game {

class VideoRewardedManager : public eng::Component {
  ENG_COMPONENT(VideoRewardedManager)

 public:
  eng::AdId rewardedAd = 0;               // the current rewarded video; 0 before Init
  std::string id;                         // rewarded unit identifier
  std::function<void()> actionComplete;  // called once when the reward was earned
  std::function<void()> actionEnd;       // called once when the video is closed
  std::function<void()> actionFail;      // called once when a video fails to load or show
  bool loadFail = false;                  // the last load failed

  void Init(const std::string& videoID);
  void CreateAndLoad();
  bool IsLoaded();
  void Show(std::function<void()> complete, std::function<void()> end, std::function<void()> fail,
            eng::RewardCaption caption = {});
  // Waits until a video is loaded (tested once per frame), then shows it with
  // no actions. Nothing in the game starts it.
  eng::Sequence WaitVideoReward();

  void Complete();
  void HandleRewardedAdClosed();
  void HandleRewardedAdFailedToLoad(std::string_view message);
  void HandleRewardedAdFailedToShow(std::string_view message);
  void OnDestroy() override;

  static void Reflect(eng::Fields<VideoRewardedManager>&) {}

 private:
  void ClearActions();
};

}  // namespace game
