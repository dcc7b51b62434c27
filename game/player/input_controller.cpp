#include "game/player/input_controller.h"

#include "engine/core/world_api.h"
#include "engine/platform/input.h"
#include "engine/platform/json_record.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"

namespace game {

void InputController::Update() {
  eng::Input& input = world().input();
  // The keys and a gamepad stick are a second finger that never leaves the
  // joystick's centre: pressed, they raise what a finger going down and
  // dragging does, and let go, what its lift does (the blast included). They
  // take over only while no finger is down, and keep it until let go.
  const eng::Vec2 stick{input.GetAxis(kHorizontalAxis), input.GetAxis(kVerticalAxis)};
  if (stickHeld_ || (!touching && input.touchCount() == 0 && stick.sqrMagnitude() > kStickAtRest)) {
    UpdateStick(stick);
    return;
  }
  // Deliberately the game's touch list, not allTouches(): a finger that went
  // down on a widget that blocks the pointer (the pause or settings button)
  // belongs to that widget until it lifts and never reaches the game. Were it
  // to come through, tapping pause would walk the character, and lifting the
  // finger would raise "EndTouching" and set off the blast over the pause.
  // The lobby's screen-wide start control does not block, so its press still
  // reaches the game as the first touch.
  if (input.touchCount() == 0) {
    if (panning) {
      panning = false;
      EndSwipe();
      touchPosition = {};
      initialTouchPosition = {};
    }
    if (touching) {
      touching = false;
      Touching(false);
    }
    return;
  }
  const eng::Vec2 p = input.GetTouch(0).position;
  if (!touching) {
    initialTouchPosition = p;
    touching = true;
    Touching(true);
    return;
  }
  touchPosition = p;
  if (panning) {
    eng::Vec2 offset = touchPosition - initialTouchPosition;
    if (offset.sqrMagnitude() < kPanDeadZone) offset = {};
    eng::WriteJson(offset, payload_);
    EventManager::instance().InvokeEvent(ev::kPanning, payload_);
  } else if ((p - initialTouchPosition).sqrMagnitude() > treshold) {
    panning = true;
    StartSwipe();
  }
}

void InputController::UpdateStick(eng::Vec2 stick) {
  if (stick.sqrMagnitude() <= kStickAtRest) {
    stickHeld_ = false;
    panning = false;
    EndSwipe();
    touchPosition = {};
    initialTouchPosition = {};
    touching = false;
    Touching(false);
    return;
  }
  if (!stickHeld_) {
    stickHeld_ = true;
    touching = true;
    panning = true;
    initialTouchPosition = {};
    Touching(true);
  }
  // Measured from a down point of its own, as a drag is.
  touchPosition = stick * kStickPixels;
  eng::WriteJson(touchPosition, payload_);
  EventManager::instance().InvokeEvent(ev::kPanning, payload_);
}

void InputController::Touching(bool v) {
  EventManager::instance().InvokeEvent(v ? ev::kTouching : ev::kEndTouching);
}

void InputController::StartSwipe() {
  EventManager::instance().InvokeEvent(ev::kInitSwipe, eng::ToJson(initialTouchPosition));
}

void InputController::EndSwipe() {
  EventManager::instance().InvokeEvent(ev::kEndSwipe, eng::ToJson(touchPosition));
}

void InputController::Touch(bool v) {
  EventManager::instance().InvokeEvent(v ? ev::kInitTouch : ev::kEndTouch);
}

void InputController::Reflect(eng::Fields<InputController>& f) {
  f.Field("treshold", &InputController::treshold);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::InputController)
ENG_REGISTER_METHOD(game::InputController, Touch)
ENG_REGISTER_METHOD(game::InputController, TouchDown)
ENG_REGISTER_METHOD(game::InputController, TouchUp)
