/*
 * Holds one bool that clicks and setters change, and passes it on to the graphic and, from
 * SetIsOn, to the listeners.
 */
#include "engine/ui/toggle.h"

#include "engine/assets/component_registry.h"

namespace eng {

void Toggle::Reflect(Fields<Toggle>& f) {
  f.Field("isOn", &Toggle::isOn_)
      .Field("interactable", &Toggle::interactable)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetIsOn(bool value) {
  if (value == isOn_) return;
  isOn_ = value;
  ShowGraphic();
  // Raised last, so a listener finds isOn() and the graphic already changed.
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEvent& /*e*/) {
  if (interactable && isActiveAndEnabled()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Toggle)
