#pragma once
// BannerManager: one banner view of the ad client, kept on the ad manager's
// entity. Two ways in: the start-up banner (smart size at a configured
// anchor, no failure callback) and the main-screen banner (anchored adaptive
// size at the bottom, with loaded and failed callbacks, each called once).
// An empty unit identifier makes both do nothing. Destroying the component
// destroys its view.
#include <functional>
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/services/ad_network.h"

namespace eng {
class RectTransform;
}

namespace game {

class BannerManager : public eng::Component {
  ENG_COMPONENT(BannerManager)

 public:
  std::function<void()> loaded;  // called once when the banner has loaded
  std::function<void()> failed;  // called once when it failed to load
  eng::AdId bannerView = 0;      // 0: none

  void Init(const std::string& bannerID, eng::BannerAnchor pos);
  // The rectangle does not place the banner: it always sits at the bottom.
  void Init(const std::string& bannerID, const eng::RectTransform* rect,
            std::function<void()> onLoad, std::function<void()> onFail);
  void Show();
  // The view stays loaded but draws nothing until Show.
  void Hide();

  void OnLoad();
  void OnAdFailed();
  void OnDestroy() override;

  static void Reflect(eng::Fields<BannerManager>&) {}

 private:
  void Replace(eng::AdId view);
};

}  // namespace game
