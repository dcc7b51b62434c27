#pragma once
// WeaponManager: the character's weapon pairs (a left- and a right-hand
// weapon each). Exactly one pair is shown at a time; pair 0 is the main
// weapon, any other is a special weapon fed by the shared ammunition, and the
// one the player carries is the progress `secondWeapon`. The aimers start and
// stop the shown pair; "ToggleWeapon" swaps between the main and the second
// weapon, "ChangeWeapon" <index> selects a pair and makes it the second
// weapon (index 0 when the ammunition ran out). The firing sound is the
// manager's audio sources played one after another.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace eng {
class AudioSource;
}

namespace game {

class Weapon;

class WeaponManager : public eng::Component {
  ENG_COMPONENT(WeaponManager)

 public:
  struct Pair {
    eng::Ref<Weapon> right;
    eng::Ref<Weapon> left;

    Pair() = default;
    Pair(eng::Ref<Weapon> first, eng::Ref<Weapon> second) : right(second), left(first) {}
    static void Reflect(eng::Fields<Pair>& f);
  };

  std::vector<eng::Ref<eng::AudioSource>> sources;  // collected at start, inactive ones too
  std::vector<Pair> weapons;                         // index = weapon index; 0 the main pair
  int current = 0;                                   // the pair shown
  bool shooting = false;
  eng::SequenceHandle cor;  // the running CheckShooting sequence, or none

  void Shoot();
  void Stop();
  void Relocate();
  void Enable();
  void Disable();
  void ToggleWeapon();
  void ChangeWeapon(const std::string& v);
  int GetBullets() const;

  void Start() override;
  void OnDisable() override { cor = {}; }
  void OnDestroy() override;

  static void Reflect(eng::Fields<WeaponManager>& f);

 private:
  eng::Sequence PlaySounds();
  eng::Sequence CheckShooting();
  // Hides one pair and shows another, both left stopped.
  void Select(int index);
  bool IsPair(int index) const { return index >= 0 && index < static_cast<int>(weapons.size()); }
  Weapon* Left() const;
  Weapon* Right() const;
};

}  // namespace game
