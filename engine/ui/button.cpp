/*
 * Turns pointer callbacks into bindable events. A click goes through Press, which checks the
 * button's state first, while PointerEvents passes down and up straight on.
 */
#include "engine/ui/button.h"

#include "engine/assets/component_registry.h"

namespace eng {

void Button::Reflect(Fields<Button>& f) {
  f.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

void Button::Press() {
  // A disabled or inactive button stays silent even when code calls Press.
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& /*e*/) { Press(); }

void PointerEvents::Reflect(Fields<PointerEvents>& f) {
  f.Field("onDown", &PointerEvents::onDown).Field("onUp", &PointerEvents::onUp);
}

void PointerEvents::OnPointerDown(const PointerEvent& /*e*/) { onDown.Invoke(); }

void PointerEvents::OnPointerUp(const PointerEvent& /*e*/) { onUp.Invoke(); }

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Button)
ENG_REGISTER_COMPONENT(eng::PointerEvents)
