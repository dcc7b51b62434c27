#pragma once
// AdManager: the one door to the ad client. At start it composes the unit
// identifiers from the AdUnits data asset, initialises the client and, once
// the client reports ready, makes the start-up banner and the two video
// components on its own entity. The rest of the game asks it whether a
// video is ready, to show one, or for a main-screen banner. Until the client
// is ready (or without videos) the readiness questions answer no and the
// show calls do nothing. One per run; it lives across scene loads.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/services/ad_network.h"

namespace eng {
class RectTransform;
}

namespace game {

class AdUnits;
class AdVideoProvider;
class BannerManager;
class VideoManager;
class VideoRewardedManager;

class AdManager : public eng::Component {
  ENG_COMPONENT(AdManager)

 public:
  static AdManager* instance;

  bool dontDestroyOnLoad = true;
  std::string ApplicationId = "ca-app-pub-3940256099942544";
  std::string android = "3347511713";
  std::string ios = "1458002511";
  std::string BannerIDAndroid = "6300978111";
  std::string BannerIDIos = "2934735716";
  std::string videoRewardIDAndroid = "5224354917";
  std::string videoRewardIDIos = "1712485313";
  std::string videoIDAndroid = "1033173712";
  std::string videoIDIos = "4411468910";
  bool haveBanner = false;  // make the start-up banner once the client is ready
  bool haveVideos = false;  // make the video components once the client is ready
  eng::BannerAnchor position = eng::BannerAnchor::Top;  // anchor of the start-up banner
  std::string BannerID;       // composed at start
  std::string VideoRewardID;  // composed at start
  std::string VideoID;        // composed at start
  std::string appId;          // composed at start; the client does not take it
  eng::Ref<BannerManager> banner;
  eng::Ref<VideoRewardedManager> videoRewarded;
  eng::Ref<VideoManager> video;
  bool videoRewardFail = false;
  bool bannerfail = false;  // nothing sets it
  bool videoFail = false;
  bool complete = false;  // the client reported its initialisation complete
  // Where the identifier settings above come from; the values above stay
  // when it is not given.
  std::shared_ptr<AdUnits> units;

  AdManager();
  ~AdManager() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowVideo(std::function<void()> end);
  // `caption` is drawn over the video (see eng::RewardCaption).
  void ShowVideoReward(std::function<void()> act, std::function<void()> end,
                       std::function<void()> fail, eng::RewardCaption caption = {});
  BannerManager* ShowBanner(const eng::RectTransform* rect, std::function<void()> loaded,
                            std::function<void()> fail);
  bool IsVideoReward();
  bool IsVideo();
  void LoadBanner();
  void Complete();
  void VideoRewardFailed() { videoRewardFail = true; }
  void VideoFailed() { videoFail = true; }

  static void Reflect(eng::Fields<AdManager>& f);

 private:
  eng::Sequence WaitForClient();
  std::unique_ptr<AdVideoProvider> provider_;  // what the stage screen asks
};

}  // namespace game
