#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/assets/component_registry.h"

namespace eng {
namespace {

float Clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN goes to 0

}  // namespace

void Slider::Reflect(Fields<Slider>& f) {
  f.Field("value", &Slider::value_)
      .Field("interactable", &Slider::interactable)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::Awake() {
  // A template may say anything; the widget only ever holds 0..1.
  value_ = Clamp01(value_);
  ShowValue();
}

void Slider::SetValue(float value) {
  value = Clamp01(value);
  if (value == value_) return;
  value_ = value;
  ShowValue();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamp01(value);
  ShowValue();
}

void Slider::Follow(const PointerEvent& e) {
  if (!interactable || !isActiveAndEnabled()) return;
  const RectTransform* rt = GetComponent<RectTransform>();
  Vec2 local;
  if (!rt || !ScreenPointToLocalPointInRectangle(*rt, e.position, local)) return;
  const Rect r = rt->rect();
  if (!(r.width > 0)) return;
  // The finger may run past either end while it drags: the value stops there.
  SetValue((local.x - r.x) / r.width);
}

void Slider::ShowValue() {
  if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = value_;
  if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = value_;
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Slider)
