/*
 * Forwards the stage screen's video calls unchanged to the AdManager it refers to, which must
 * outlive it.
 */
#include "game/ads/ad_video_provider.h"

#include "game/ads/ad_manager.h"

namespace game {

bool AdVideoProvider::IsVideoReward() { return manager_.IsVideoReward(); }
bool AdVideoProvider::IsVideo() { return manager_.IsVideo(); }
// The null end callback means that nobody is told when this interstitial closes.
void AdVideoProvider::ShowVideo() { manager_.ShowVideo(nullptr); }
void AdVideoProvider::ShowVideoReward(std::function<void()> reward, std::function<void()> end,
                                      std::function<void()> fail, eng::RewardCaption caption) {
  manager_.ShowVideoReward(std::move(reward), std::move(end), std::move(fail), std::move(caption));
}

}  // namespace game
