#pragma once
// Player: the character's life, when its two weapons engage and at which
// enemy each aims, the turn of its body towards the targets, the release
// attack (a short invulnerable explosion), death, revive and relocation to a
// new map's start. Walking belongs to Move360; Player only allows or forbids
// it. The enemy registry calls DoDamage and ToCheck directly.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Player : public eng::Component {
  ENG_COMPONENT(Player)

 public:
  eng::Ref<eng::Transform> playerRotation;  // the body; its position is the player's
  int life = 1;
  float weaponRange = 15;  // units
  float explosionTime = 0.1f;  // seconds
  bool girar = false;
  bool inStage = false;
  bool invencible = true;

  // The enemy registry: an enemy reached the body / is within weaponRange.
  void DoDamage();
  void ToCheck();

  void Awake() override;
  void OnDestroy() override;
  void Relocate(const std::string& v);

  static void Reflect(eng::Fields<Player>& f);
};

}  // namespace game
