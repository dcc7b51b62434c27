#pragma once
// WeaponUIController: the weapon buttons of the in-stage screen. The second
// weapon button shows the icon and the ammunition of the special weapon the
// character carries and is hidden while it carries none; the highlights tell
// which of the main and the second weapon is selected, and the two buttons
// switch between them ("ToggleWeapon").
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace eng {
class Image;
class Label;
class Texture;
}

namespace game {

class WeaponManager;

class WeaponUIController : public eng::Component {
  ENG_COMPONENT(WeaponUIController)

 public:
  std::vector<std::shared_ptr<eng::Texture>> weapons;  // icon per special weapon (i: weapon i + 1)
  eng::Ref<eng::Image> weaponImage;
  eng::Ref<eng::Label> bullets;
  eng::Ref<eng::Entity> weaponBTN;
  eng::Ref<eng::Entity> selected2;
  eng::Ref<eng::Entity> selected1;
  int current = -1;  // the second weapon shown, minus 1; -1 for none

  void ChangeToMain();
  void ChangeToSecond();

  void Start() override;
  void Update() override;

  static void Reflect(eng::Fields<WeaponUIController>& f);

 private:
  void SetIcon(int i);
  int lastShown_ = -1;  // the ammunition count in the label, so it is written only when it changes
  bool labelEmpty_ = true;
};

// The character's weapon manager (through its first aimer), or null.
WeaponManager* PlayerWeapons();

}  // namespace game
