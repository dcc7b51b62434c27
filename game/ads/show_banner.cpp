/*
 * Requests the lobby banner, follows its loading and removes it once ads are disabled. Show is
 * both the event handler and the retry target: Failed schedules it again, and each run rechecks
 * the setting. Enabling and disabling the component only shows or hides the existing view.
 */
#include "game/ads/show_banner.h"

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_manager.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"

namespace game {
namespace {

// 0 shows ads; any other value a save may hold switches them off.
bool AdsDisabled() { return GameGlobal::Instance().gameProgress->disableAdds != 0; }

}  // namespace

void ShowBanner::Start() { EventManager::instance().Register<&ShowBanner::Show>(ev::kShowBanner, this); }

void ShowBanner::Show() {
  if (AdsDisabled()) {
    RemoveBanner();
    return;
  }
  AdManager* manager = AdManager::instance;
  if (!manager) return;
  eng::Log::Error("AD!!");
  const eng::Ref<ShowBanner> self(this);
  BannerManager* b = manager->ShowBanner(
      target.get(),
      [self] {
        if (ShowBanner* s = self.get()) s->Loaded();
      },
      [self] {
        if (ShowBanner* s = self.get()) s->Failed();
      });
  banner = b;
  b->Show();
  // The event can arrive while this entity is inactive; the banner is still requested, but stays
  // hidden until OnEnable.
  if (!isActiveAndEnabled()) b->Hide();
}

void ShowBanner::Loaded() {
  eng::Log::Error("cargado");
  loaded = true;
}

void ShowBanner::Failed() {
  // Only the handle is dropped. The BannerManager stays on the ad manager's entity, where the
  // retry finds and reuses it.
  banner.reset();
  Schedule(&ShowBanner::Show, kRetryDelay);
}

void ShowBanner::Update() {
  // `loaded` is cleared below, so the removal runs once and not in each frame with ads disabled.
  if (!loaded || !AdsDisabled()) return;
  if (banner) RemoveBanner();
  CancelScheduled();
  loaded = false;
}

void ShowBanner::OnEnable() {
  if (BannerManager* b = banner.get()) b->Show();
}

void ShowBanner::OnDisable() {
  if (BannerManager* b = banner.get()) b->Hide();
}

void ShowBanner::RemoveBanner() {
  // Destroying the component also destroys its view, through BannerManager::OnDestroy.
  if (BannerManager* b = banner.get()) world().Destroy(*b);
  banner.reset();
}

void ShowBanner::OnDestroy() { RemoveBanner(); }

}  // namespace game

ENG_REGISTER_COMPONENT(game::ShowBanner)
