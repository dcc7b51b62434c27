#pragma once
// IKData: holds a character's root attachment and arm constraints; it has no
// behaviour of its own (UpdateIK is kept for content that binds it).
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class TwoBoneIKConstraint;
}

namespace game {

class ModelData;

class IKData : public eng::Component {
  ENG_COMPONENT(IKData)

 public:
  eng::Ref<eng::Entity> rootConstraint;  // the entity standing for the root attachment
  eng::Ref<eng::TwoBoneIKConstraint> rightConstraint, leftConstraint;

  void UpdateIK(ModelData& /*model*/) {}

  static void Reflect(eng::Fields<IKData>& f);
};

}  // namespace game
