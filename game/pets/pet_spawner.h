#pragma once
// PetSpawner: places one entity, drawn at random from its pool templates, at
// its own position and rotation, but only where there is ground under it (a
// collider of layer 11 between 0.75 above and 0.25 below it). The entity
// comes from the object pool and goes back to it when the spawner is
// destroyed.
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace game {

class PetSpawner : public eng::Component {
  ENG_COMPONENT(PetSpawner)

 public:
  static constexpr uint32_t kGroundMask = 1u << 11;
  static constexpr float kRayStart = 0.75f;  // units above the spawner
  static constexpr float kRayLength = 1;

  std::vector<eng::TemplateRef> prefabsPool;
  eng::Ref<eng::Entity> pet;  // the entity placed, if any

  void Start() override;
  void OnDestroy() override;

  static void Reflect(eng::Fields<PetSpawner>& f);
};

}  // namespace game
