#pragma once
// Slider: a horizontal value from 0 to 1 set with the finger. Pressing the
// widget jumps the value to the finger, dragging moves it along; every change
// raises onValueChanged(value) once, unless made with SetValueWithoutNotify
// (used to show a stored setting without echoing it back). `fillRect` spans
// from the left edge to the value and `handleRect` sits on it.
#include "engine/assets/bindable_event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class Slider final : public Component, public PointerHandler {
  ENG_COMPONENT(Slider)

 public:
  static void Reflect(Fields<Slider>& f);

  bool interactable = true;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  BindableEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to 0..1 (NaN reads as 0). The same value: nothing is raised.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  void Awake() override;
  void OnEnable() override { ShowValue(); }
  void OnPointerDown(const PointerEvent& e) override { Follow(e); }
  void OnPointerDrag(const PointerEvent& e) override { Follow(e); }

 private:
  void Follow(const PointerEvent& e);
  void ShowValue();
  float value_ = 1;
};

}  // namespace eng
