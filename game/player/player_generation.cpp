/*
 * Fills in a character's bone and constraint references by passing the component and its own
 * transform to the shared bone helpers. Find forwards a name and a start transform to the
 * breadth-first search there, and Reflect binds each field to a name.
 */
#include "game/player/player_generation.h"

#include "engine/animation/two_bone_ik.h"
#include "game/player/bone_lookup.h"

namespace game {

void PlayerGeneration::Generate() { bones::Generate(*this, transform()); }

eng::Transform* PlayerGeneration::Find(const std::string& n, eng::Transform* b) const {
  return bones::FindBreadthFirst(n, b);
}

void PlayerGeneration::Reflect(eng::Fields<PlayerGeneration>& f) {
  // The strings are keys separate from the members, so renaming a member must leave its string,
  // including the spelling WeaopnRConstraint, unchanged.
  f.Field("rootConstraint", &PlayerGeneration::rootConstraint)
      .Field("weaponLConstraint", &PlayerGeneration::weaponLConstraint)
      .Field("WeaopnRConstraint", &PlayerGeneration::WeaopnRConstraint)
      .Field("rightConstraint", &PlayerGeneration::rightConstraint)
      .Field("leftConstraint", &PlayerGeneration::leftConstraint)
      .Field("handR", &PlayerGeneration::handR)
      .Field("upperArmR", &PlayerGeneration::upperArmR)
      .Field("armR", &PlayerGeneration::armR)
      .Field("handL", &PlayerGeneration::handL)
      .Field("upperArmL", &PlayerGeneration::upperArmL)
      .Field("armL", &PlayerGeneration::armL)
      .Field("root", &PlayerGeneration::root);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::PlayerGeneration)
ENG_REGISTER_METHOD(game::PlayerGeneration, Generate)
