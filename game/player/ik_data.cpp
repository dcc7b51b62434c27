/*
 * Exposes three constraint references to configuration, none of them marked as required, and
 * registers the component that holds them.
 */
#include "game/player/ik_data.h"

#include "engine/animation/two_bone_ik.h"

namespace game {

void IKData::Reflect(eng::Fields<IKData>& f) {
  f.Field("rootConstraint", &IKData::rootConstraint)
      .Field("rightConstraint", &IKData::rightConstraint)
      .Field("leftConstraint", &IKData::leftConstraint);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::IKData)
