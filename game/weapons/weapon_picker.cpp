/*
 * Offers one weapon with ammunition and trades it for the player's second weapon. Start settles
 * the offer; DoChange moves its ammunition into the progress, requests the weapon over the event
 * bus, and then hides the pick-up or turns it into the weapon given up. Numbers count from 1,
 * since 0 is the main weapon, so model n is weapons[n - 1].
 */
#include "game/weapons/weapon_picker.h"

#include <string>

#include "engine/core/world_api.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "game/weapons/weapon_rules.h"

namespace game {

void WeaponPicker::Clamp() {
  // Written as a negation so that NaN is replaced too.
  if (!(bullets > 0)) bullets = 1;
  if (currentWeapon < 1) currentWeapon = 1;
  const int models = static_cast<int>(weapons.size());
  // Without models this gives 0, for which Show activates nothing.
  if (currentWeapon > models) currentWeapon = models;
}

void WeaponPicker::Show(int position) {
  for (const eng::Ref<eng::Entity>& w : weapons)
    if (eng::Entity* e = w.get()) e->SetActive(false);
  const int i = position - 1;
  if (i >= 0 && i < static_cast<int>(weapons.size()))
    if (eng::Entity* e = weapons[static_cast<size_t>(i)].get()) e->SetActive(true);
}

void WeaponPicker::Start() {
  Clamp();
  const int models = static_cast<int>(weapons.size());
  if (random && models > 0) currentWeapon = world().random().Range(1, models + 1);
  Show(currentWeapon);
  const int i = currentWeapon - 1;
  // An entry for this weapon replaces the configured bullets; a shorter list leaves them as they
  // are.
  if (i >= 0 && i < static_cast<int>(defaultBullets.size()))
    bullets = defaultBullets[static_cast<size_t>(i)];
  // The same floor as a configured value: a pick-up never hands over nothing.
  if (!(bullets > 0)) bullets = 1;
}

void WeaponPicker::ChangeWeapon(int position) {
  currentWeapon = position;
  Show(position);
}

void WeaponPicker::DoChange() {
  // A pick-up already taken is gone; a late trigger call must not hand it out again.
  if (!entity().activeInHierarchy()) return;
  GameProgress& progress = *GameGlobal::Instance().gameProgress;
  const int offered = currentWeapon;
  // Both old values are read first: the next lines overwrite the ammunition, and the manager's
  // handler overwrites secondWeapon.
  const int previous = progress.secondWeapon;
  const float left = progress.bullets;
  progress.bullets = bullets;
  EventManager::instance().InvokeEvent(ev::kChangeWeapon, std::to_string(offered));
  // No second weapon was carried, so there is nothing to leave in exchange.
  if (previous <= 0) {
    entity().SetActive(false);
    return;
  }
  // Carrying weapon 2 with 30 bullets and taking weapon 3 with 50 leaves weapon 2 with 30 lying
  // here.
  bullets = left;
  ChangeWeapon(previous);
}

void WeaponPicker::Reflect(eng::Fields<WeaponPicker>& f) {
  f.Field("random", &WeaponPicker::random)
      .Field("currentWeapon", &WeaponPicker::currentWeapon)
      .Field("weapons", &WeaponPicker::weapons)
      .Required()
      .Field("bullets", &WeaponPicker::bullets)
      .Field("defaultBullets", &WeaponPicker::defaultBullets)
      .Required()
      .Rule(CheckWeaponPicker);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::WeaponPicker)
ENG_REGISTER_METHOD(game::WeaponPicker, DoChange)
