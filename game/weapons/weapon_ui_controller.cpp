/*
 * Mirrors the second weapon and its ammunition on the weapon button by polling the progress each
 * frame. `current` holds the icon index last handled, so icons and highlights are touched only
 * when it differs. The two change handlers work the other way: they set the highlights and raise
 * the toggle event, which the weapon manager answers by switching pairs.
 */
#include "game/weapons/weapon_ui_controller.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"
#include "game/weapons/weapon_aim.h"
#include "game/weapons/weapon_manager.h"

namespace game {
namespace {

int SecondWeapon() { return GameGlobal::Instance().gameProgress->secondWeapon; }

// Does nothing for an empty reference, which matters for selected1 and selected2, as Reflect does
// not require them.
void SetActive(const eng::Ref<eng::Entity>& e, bool active) {
  if (eng::Entity* entity = e.get()) entity->SetActive(active);
}

bool IsActive(const eng::Ref<eng::Entity>& e) {
  const eng::Entity* entity = e.get();
  return entity && entity->activeSelf();
}

}  // namespace

// Follows the chain from game manager to player to aimer to weapon manager, and gives null as soon
// as one link is absent.
WeaponManager* PlayerWeapons() {
  GameManager* gm = GameManager::instance;
  Player* player = gm ? gm->player.get() : nullptr;
  WeaponAim* aim = player ? player->weapon1.get() : nullptr;
  return aim ? aim->manager.get() : nullptr;
}

void WeaponUIController::SetIcon(int i) {
  eng::Image* image = weaponImage.get();
  if (!image) return;
  if (i >= 0 && i < static_cast<int>(weapons.size())) {
    image->sprite = weapons[static_cast<size_t>(i)];
  } else {
    // The load checks keep pick-ups within the icons; a save or a code path
    // that is not must still not index past the list.
    eng::Log::Error("WeaponUIController: no icon for weapon " + std::to_string(i + 1) + " among " +
                    std::to_string(weapons.size()));
    image->sprite.reset();
  }
}

void WeaponUIController::Start() {
  SetActive(selected1, true);
  // Turns a weapon index into an icon index: weapon 3 uses icon 2, and 0, no second weapon,
  // becomes -1.
  const int i = SecondWeapon() - 1;
  if (i >= 0) {
    SetActive(selected2, true);
    SetActive(selected1, false);
    SetActive(weaponBTN, true);
    SetIcon(i);
  }
  // Remembered even when -1, so the first Update does not take the starting state for a change.
  current = i;
}

void WeaponUIController::Update() {
  const int i = SecondWeapon() - 1;
  if (i != current) {
    SetActive(selected2, true);
    SetActive(selected1, false);
    current = i;
    if (i < 0) {
      SetActive(weaponBTN, false);
    } else {
      SetActive(weaponBTN, true);
      SetIcon(i);
    }
  }
  // With the button hidden its count is not shown, so the label is left untouched.
  if (!IsActive(weaponBTN)) return;
  eng::Label* label = bullets.get();
  if (!label) return;
  GameManager* gm = GameManager::instance;
  if (gm && gm->player) {
    WeaponManager* manager = PlayerWeapons();
    const int count = manager ? manager->GetBullets() : 0;
    // Rewritten only on a change: the text is the one thing here that allocates.
    if (labelEmpty_ || count != lastShown_) {
      label->text = std::to_string(count);
      lastShown_ = count;
      labelEmpty_ = false;
    }
  } else if (!labelEmpty_ || !label->text.empty()) {
    // labelEmpty_ also forces the next count to be written, even if it equals lastShown_;
    // otherwise the label would stay blank when a player returns with the same ammunition.
    label->text.clear();
    labelEmpty_ = true;
  }
}

void WeaponUIController::ChangeToMain() {
  WeaponManager* manager = PlayerWeapons();
  // The event only swaps, so raising it while the main pair is shown would bring out the second
  // weapon instead.
  if (!manager || manager->current == 0) return;
  SetActive(selected2, false);
  SetActive(selected1, true);
  EventManager::instance().InvokeEvent(ev::kToggleWeapon);
}

void WeaponUIController::ChangeToSecond() {
  WeaponManager* manager = PlayerWeapons();
  // Any index other than 0 is already a special weapon, and a toggle would put it away.
  if (!manager || manager->current != 0) return;
  SetActive(selected2, true);
  SetActive(selected1, false);
  EventManager::instance().InvokeEvent(ev::kToggleWeapon);
}

void WeaponUIController::Reflect(eng::Fields<WeaponUIController>& f) {
  f.Field("weapons", &WeaponUIController::weapons)
      .Field("weaponImage", &WeaponUIController::weaponImage)
      .Required()
      .Field("bullets", &WeaponUIController::bullets)
      .Required()
      .Field("weaponBTN", &WeaponUIController::weaponBTN)
      .Required()
      .Field("selected2", &WeaponUIController::selected2)
      .Field("selected1", &WeaponUIController::selected1);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::WeaponUIController)
ENG_REGISTER_METHOD(game::WeaponUIController, ChangeToMain)
ENG_REGISTER_METHOD(game::WeaponUIController, ChangeToSecond)
