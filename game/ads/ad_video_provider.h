#pragma once
// The stage screen's way to the ad manager's videos: plugged into the
// World's VideoAdsSlot while an AdManager lives.
#include "game/ui/video_ads.h"

namespace game {

class AdManager;

class AdVideoProvider final : public VideoAds {
 public:
  explicit AdVideoProvider(AdManager& manager) : manager_(manager) {}
  bool IsVideoReward() override;
  bool IsVideo() override;
  void ShowVideo() override;
  void ShowVideoReward(std::function<void()> reward, std::function<void()> end,
                       std::function<void()> fail, eng::RewardCaption caption) override;

 private:
  AdManager& manager_;
};

}  // namespace game
