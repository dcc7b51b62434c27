#pragma once
// What the pointer router calls on a widget that a finger pressed. Buttons,
// toggles, sliders and pointer-event relays implement it next to being components.
#include "engine/math/vector.h"

namespace eng {

struct PointerEvent {
  int fingerId = 0;
  Vec2 position;  // window pixels, origin bottom left
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // The finger went down on this widget (or on a graphic below it).
  virtual void OnPointerDown(const PointerEvent& /*e*/) {}
  // That finger moved while still down, wherever it is now.
  virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
  // That finger lifted, wherever it is now.
  virtual void OnPointerUp(const PointerEvent& /*e*/) {}
  // It lifted over the same widget it went down on.
  virtual void OnPointerClick(const PointerEvent& /*e*/) {}
};

}  // namespace eng
