#pragma once
// PlayerGeneration: on a character, the same bone lookup as ModelData plus
// the constraints it prepares: the arms' two-bone IK constraints and the
// entities holding the root and weapon attachments. An authoring step; no
// game code calls Generate while playing.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class TwoBoneIKConstraint;
}

namespace game {

class PlayerGeneration : public eng::Component {
  ENG_COMPONENT(PlayerGeneration)

 public:
  // The platform has no multi-parent constraint; these name the entities
  // that stand for the root and the two weapon attachments.
  eng::Ref<eng::Entity> rootConstraint, weaponLConstraint, WeaopnRConstraint;
  eng::Ref<eng::TwoBoneIKConstraint> rightConstraint, leftConstraint;
  eng::Ref<eng::Transform> handR, upperArmR, armR, handL, upperArmL, armL, root;

  void Generate();
  eng::Transform* Find(const std::string& n, eng::Transform* b) const;

  static void Reflect(eng::Fields<PlayerGeneration>& f);
};

}  // namespace game
