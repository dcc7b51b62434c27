#pragma once
// Toggle: an on/off switch. A click flips it; every change of value raises
// onValueChanged(isOn) once, unless made with SetIsOnWithoutNotify (used to
// show a stored setting without echoing it back). `graphic` (the check mark)
// is enabled exactly while the toggle is on.
#include "engine/assets/bindable_event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace eng {

class Toggle final : public Component, public PointerHandler {
  ENG_COMPONENT(Toggle)

 public:
  static void Reflect(Fields<Toggle>& f);

  bool interactable = true;
  Ref<Graphic> graphic;
  BindableEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Same value: nothing happens, and nothing is raised.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void Awake() override { ShowGraphic(); }
  void OnEnable() override { ShowGraphic(); }
  void OnPointerClick(const PointerEvent& e) override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace eng
