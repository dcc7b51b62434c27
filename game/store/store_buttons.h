#pragma once
// StoreButtons: the highlight of the store's three tabs. Each tab button
// carries a scale tween; the active tab is grown and cannot be pressed again,
// the others shrink back and can. Each time the store opens the highlight
// starts on the skins tab, the panel the store opens on.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class ScaleTween;
}

namespace game {

class StoreButtons : public eng::Component {
  ENG_COMPONENT(StoreButtons)

 public:
  eng::Ref<eng::ScaleTween> skins;
  eng::Ref<eng::ScaleTween> habilities;
  eng::Ref<eng::ScaleTween> pets;

  // Moves the highlight to the tab of `tab` (one of the three tweens).
  void Highlight(eng::ScaleTween* tab);

  void OnEnable() override;

  static void Reflect(eng::Fields<StoreButtons>& f);
};

}  // namespace game
