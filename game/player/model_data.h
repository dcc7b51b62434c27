#pragma once
// ModelData: on a character model, the arm bones found by name (below the
// model's "Root1" child) so the arm constraints can be bound to them when the
// character template is prepared. Generate is an authoring step; no game code
// calls it while playing.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class ModelData : public eng::Component {
  ENG_COMPONENT(ModelData)

 public:
  eng::Ref<eng::Transform> handR, upperArmR, armR, handL, upperArmL, armL, root;

  void Generate();
  eng::Transform* Find(const std::string& n, eng::Transform* b) const;

  static void Reflect(eng::Fields<ModelData>& f);
};

}  // namespace game
