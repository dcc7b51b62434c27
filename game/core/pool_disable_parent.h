#pragma once
// PoolDisableParent: switches an effect's holder off once the effect's
// particles have died out, so pooled effects hand themselves back.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace game {

class PoolDisableParent : public eng::Component {
  ENG_COMPONENT(PoolDisableParent)

 public:
  static constexpr float kCheckInterval = 0.5f;  // seconds between checks

  eng::Ref<eng::Entity> target;

  void OnEnable() override;
  eng::Sequence CheckIfAlive();

  static void Reflect(eng::Fields<PoolDisableParent>& f) {
    f.Field("target", &PoolDisableParent::target);
  }
};

}  // namespace game
