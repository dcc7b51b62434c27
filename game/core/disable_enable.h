#pragma once
// DisableEnable: lets a control or an animation event switch its own entity
// off or on.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"

namespace game {

class DisableEnable : public eng::Component {
  ENG_COMPONENT(DisableEnable)

 public:
  void Disable() { entity().SetActive(false); }
  void Enable() { entity().SetActive(true); }
};

}  // namespace game
