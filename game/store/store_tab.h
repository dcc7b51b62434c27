#pragma once
// StoreTab: a tab button of the store. Pressed, it opens its panel on the
// Store above it and moves the tab highlight (StoreButtons above it) to the
// scale tween on its own entity.
#include <cstdint>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class StoreTab : public eng::Component {
  ENG_COMPONENT(StoreTab)

 public:
  int32_t panel = 0;  // index into the store's panels

  void Press();

  static void Reflect(eng::Fields<StoreTab>& f);
};

}  // namespace game
