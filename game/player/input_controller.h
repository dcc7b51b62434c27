#pragma once
// InputController: turns the first finger on the screen into bus events —
// the finger going down and up, a swipe starting and ending, and while
// dragging the offset from the point where it went down (a virtual joystick
// anchored at the first touch). Touch(bool) is the entry point of the lobby's
// screen-wide start control.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace game {

class InputController : public eng::Component {
  ENG_COMPONENT(InputController)

 public:
  // Offsets whose squared length is below this are sent as exactly (0, 0).
  static constexpr float kPanDeadZone = 0.02f;

  bool panning = false;
  bool touching = false;
  eng::Vec2 touchPosition;
  eng::Vec2 initialTouchPosition;
  float treshold = 0.002f;  // squared pixels the finger must move to start a swipe

  void Update() override;
  void Touching(bool v);
  void StartSwipe();
  void EndSwipe();
  void Touch(bool v);
  // Bindable forms of Touch for controls that pass no argument.
  void TouchDown() { Touch(true); }
  void TouchUp() { Touch(false); }

  static void Reflect(eng::Fields<InputController>& f);

 private:
  std::string payload_;  // the drag's text, kept: it is raised every frame
};

}  // namespace game
