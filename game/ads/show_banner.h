#pragma once
// ShowBanner: the main screen's banner. On "ShowBanner" it asks the ad
// manager for a banner unless ads are switched off (disableAdds), retries a
// failed one every 3 seconds, and takes a loaded banner away in the first
// frame in which ads are switched off. The banner draws only while this
// component's entity is active, so it leaves the screen with the lobby.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace game {

class BannerManager;

class ShowBanner : public eng::Component {
  ENG_COMPONENT(ShowBanner)

 public:
  eng::Ref<eng::RectTransform> target;  // the screen rectangle handed to the ad manager
  eng::Ref<BannerManager> banner;       // the banner in use, or none
  bool loaded = false;                  // the banner has loaded

  static constexpr float kRetryDelay = 3.0f;  // seconds between tries of a failing banner

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Show();
  void Loaded();
  void Failed();
  void RemoveBanner();

  static void Reflect(eng::Fields<ShowBanner>& f) { f.Field("target", &ShowBanner::target); }
};

}  // namespace game
