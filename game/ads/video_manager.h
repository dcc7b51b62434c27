#pragma once
// VideoManager: keeps one interstitial of the ad client loading or ready and
// shows it on request. After each close it destroys the spent video and
// loads the next; a failed load is retried only when someone asks whether a
// video is ready. Reached through AdManager.
#include <functional>
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/services/ad_network.h"

namespace game {

class VideoManager : public eng::Component {
  ENG_COMPONENT(VideoManager)

 public:
  eng::AdId ad = 0;                  // the current interstitial; 0 before Init
  std::string id;                    // interstitial unit identifier
  bool loading = false;              // a load is in progress
  std::function<void()> actionEnd;  // called once when the shown interstitial is closed
  bool loadFail = false;             // the last load failed

  void Init(const std::string& videoID);
  void CreateAndLoad();
  void Show();
  void Show(std::function<void()> end);
  bool IsLoaded();

  void HandleRewardedAdClosed();
  void OnLoaded();
  void OnFailedToLoad();
  void OnOpening();
  // A show the client refused ends the show: whoever waits for it goes on.
  void OnFailedToShow();
  void OnDestroy() override;

  static void Reflect(eng::Fields<VideoManager>&) {}

 private:
  void CallEnd();
};

}  // namespace game
