/*
 * Hands out the world's plugged-in ad provider, or a fallback that never has a video ready and
 * fails each reward request.
 */
#include "game/ui/video_ads.h"

#include "engine/core/world_api.h"

namespace game {
namespace {

class NoVideoAds final : public VideoAds {
 public:
  bool IsVideoReward() override { return false; }
  bool IsVideo() override { return false; }
  void ShowVideo() override {}
  void ShowVideoReward(std::function<void()>, std::function<void()>, std::function<void()> fail,
                       eng::RewardCaption) override {
    // Failing within the call releases a caller that waits for an answer.
    if (fail) fail();
  }
};

}  // namespace

VideoAds& VideoAdsOf(eng::World& world) {
  static NoVideoAds none;
  VideoAds* ads = world.Service<VideoAdsSlot>().ads;
  return ads ? *ads : none;
}

}  // namespace game
