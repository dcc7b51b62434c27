#pragma once
// GlobalVariables: tuning values shared by the whole game, on the global
// entity. The counts are fixed by the save format; the gradient and curve are
// configured on the "00GameGlobal" template.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "game/core/global_constants.h"

namespace game {

class GlobalVariables : public eng::Component {
  ENG_COMPONENT(GlobalVariables)

 public:
  static constexpr int kHabilitesNum = habilitesNum;
  static constexpr int kPetsNum = petsNum;
  static constexpr int kSkinsNum = skinsNum;
  static constexpr float scaleFactor = 3.0f;  // enemy size multiplier
  static constexpr float maxLife = 29.0f;     // life span mapped onto curve and gradient

  eng::Gradient enemyGradient;    // enemy colour by remaining life
  eng::AnimationCurve enemyScale; // enemy size by remaining life
  int weapons = 5;                // kept for the template; not read by the game logic
  float toMoveEnemy = 30;         // kept for the template; not read by the game logic

  static void Reflect(eng::Fields<GlobalVariables>& f);
};

}  // namespace game
