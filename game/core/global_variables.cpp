/*
 * Binds the four instance tuning values to the field names a template sets them by; the static
 * constants are not configurable.
 */
#include "game/core/global_variables.h"

namespace game {

void GlobalVariables::Reflect(eng::Fields<GlobalVariables>& f) {
  f.Field("enemyGradient", &GlobalVariables::enemyGradient)
      .Field("enemyScale", &GlobalVariables::enemyScale)
      .Field("weapons", &GlobalVariables::weapons)
      .Field("toMoveEnemy", &GlobalVariables::toMoveEnemy);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::GlobalVariables)
