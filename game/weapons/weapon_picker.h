#pragma once
// WeaponPicker: a special weapon lying in the level. It shows one display
// model per special weapon (model i is weapon i + 1) and offers the weapon
// whose model is shown, with its own ammunition. Taking it (DoChange, bound
// to the trigger the character walks into) gives the character that weapon;
// a character that already carried a second weapon leaves it here, with what
// ammunition it had left, so the two are swapped.
//
// Offered indices are checked when the file loads: every model's weapon and
// the start `currentWeapon` must be a weapon pair of every character and have
// an icon on the weapon button, and `defaultBullets` needs an entry per model.
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace game {

class WeaponPicker : public eng::Component {
  ENG_COMPONENT(WeaponPicker)

 public:
  bool random = false;                         // draw the offered weapon at start
  int currentWeapon = 1;                       // the offered weapon index, 1-based
  std::vector<eng::Ref<eng::Entity>> weapons;  // display model per special weapon
  float bullets = 1;                           // ammunition carried
  std::vector<float> defaultBullets;           // a fresh pick-up's ammunition, per weapon

  void ChangeWeapon(int position);
  void DoChange();

  void Start() override;

  static void Reflect(eng::Fields<WeaponPicker>& f);

 private:
  // The configured limits: at least 1 bullet, an index among the models.
  void Clamp();
  void Show(int position);
};

}  // namespace game
