#pragma once
// VideoAds: what the stage screen asks of the ad components — is a rewarded
// video or an interstitial ready, and show one. The ad manager plugs itself
// in through VideoAdsSlot (a World service); with nothing plugged in no video
// is ever ready, so every action takes its no-video path.
#include <functional>

#include "engine/services/ad_network.h"

namespace eng {
class World;
}

namespace game {

class VideoAds {
 public:
  virtual ~VideoAds() = default;
  virtual bool IsVideoReward() = 0;
  virtual bool IsVideo() = 0;
  // The interstitial, with no end action.
  virtual void ShowVideo() = 0;
  // `reward` when the reward is granted, then `end` when the video closes;
  // `fail` instead of both when it cannot be shown. `caption` is said on the
  // video while it plays: what it gives and when that is earned.
  virtual void ShowVideoReward(std::function<void()> reward, std::function<void()> end,
                               std::function<void()> fail, eng::RewardCaption caption) = 0;
};

// The World's ad provider; null until one plugs itself in.
struct VideoAdsSlot {
  VideoAds* ads = nullptr;
};

// The provider of `world`, or one that never has a video ready.
VideoAds& VideoAdsOf(eng::World& world);

}  // namespace game
