#pragma once
// Button: raises onClick when a finger presses and lifts over it while it is
// interactable. Its hit area is the graphics on its entity and below it.
#include "engine/assets/bindable_event.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace eng {

class Button final : public Component, public PointerHandler {
  ENG_COMPONENT(Button)

 public:
  static void Reflect(Fields<Button>& f);

  bool interactable = true;
  BindableEvent<> onClick;

  // A click from code (the same checks as a finger's).
  void Press();
  void OnPointerClick(const PointerEvent& e) override;
};

// Relays a finger going down and up on this widget, wherever it lifts.
class PointerEvents final : public Component, public PointerHandler {
  ENG_COMPONENT(PointerEvents)

 public:
  static void Reflect(Fields<PointerEvents>& f);

  BindableEvent<> onDown;
  BindableEvent<> onUp;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
};

}  // namespace eng
