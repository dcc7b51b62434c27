#pragma once
// LayoutFit: lays its entity's layout group out again one frame after it is
// shown, once the children it brought along have their sizes.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class LayoutFit : public eng::Component {
  ENG_COMPONENT(LayoutFit)

 public:
  int fits = 0;  // how often it laid the group out (diagnostics)
  void OnEnable() override;
  void Fit();
};

}  // namespace game
