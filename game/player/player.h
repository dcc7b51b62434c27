#pragma once
// Player: the character the finger steers. This first form does what the
// stage cycle needs of it — it registers with the game manager, moves to the
// map start on "RelocatePlayer" and withdraws from the bus when replaced.
// Weapons, life and the explosion build on it.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Player : public eng::Component {
  ENG_COMPONENT(Player)

 public:
  eng::Ref<eng::Transform> playerRotation;  // the body; its position is the player's

  void Awake() override;
  void OnDestroy() override;
  void Relocate(const std::string& v);

  static void Reflect(eng::Fields<Player>& f);
};

}  // namespace game
