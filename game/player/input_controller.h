#pragma once
// InputController: turns the first finger on the screen into bus events —
// the finger going down and up, a swipe starting and ending, and while
// dragging the offset from the point where it went down (a virtual joystick
// anchored at the first touch). The "Horizontal" and "Vertical" axes (WASD,
// the arrows, a gamepad stick) drive the same events while no finger is down,
// as a drag of up to kStickPixels from the centre. Touch(bool) is the entry
// point of the lobby's screen-wide start control.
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
  static constexpr const char* kHorizontalAxis = "Horizontal";
  static constexpr const char* kVerticalAxis = "Vertical";
  // Pixels of drag that a full push of the keys or the stick stands for:
  // past the full deflection of the motion controller, so a key walks at
  // full speed and a stick's half push at about half.
  static constexpr float kStickPixels = 100;
  // Squared axis length at or below which the stick is let go.
  static constexpr float kStickAtRest = 1e-6f;

  bool panning = false;
  bool touching = false;
  eng::Vec2 touchPosition;
  eng::Vec2 initialTouchPosition;
  float treshold = 0.002f;  // squared pixels the finger must move to start a swipe

  void Update() override;
  void Touching(bool v);
  bool stickHeld() const { return stickHeld_; }
  void StartSwipe();
  void EndSwipe();
  void Touch(bool v);
  // Bindable forms of Touch for controls that pass no argument.
  void TouchDown() { Touch(true); }
  void TouchUp() { Touch(false); }

  static void Reflect(eng::Fields<InputController>& f);

 private:
  void UpdateStick(eng::Vec2 stick);

  std::string payload_;      // the drag's text, kept: it is raised every frame
  bool stickHeld_ = false;  // the keys or a stick, not a finger, drive the events
};

}  // namespace game
