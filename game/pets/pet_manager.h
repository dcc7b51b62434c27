#pragma once
// PetManager: makes the pet the progress record selects (`currentPet`; 0 is
// none, pet n is `pets[n - 1]`) and puts it one unit behind the player each
// time the player or the pet is relocated. A new selection ("ChangePet")
// replaces the pet; there is never more than one. The pet's own behaviour is
// its Follow component.
//
// Every listed template must carry Follow and a physics body on its root
// (the entity that is placed): a file listing one that does not is refused
// when it loads, naming the entry.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace game {

class PetManager : public eng::Component {
  ENG_COMPONENT(PetManager)

 public:
  static constexpr float kNewPetDelay = 0.001f;  // seconds
  static constexpr eng::Vec3 kBehindPlayer{0, 0, -1};

  std::vector<eng::TemplateRef> pets;  // entry i is pet number i + 1
  eng::Ref<eng::Entity> pet;

  void ChangePet();
  void NewPet();
  void Relocate(const std::string& payload);
  void RelocateInternal();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Reflect(eng::Fields<PetManager>& f);

 private:
  void DestroyPet();
};

}  // namespace game
