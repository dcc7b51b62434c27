#pragma once
// SdlInputTranslator: turns SDL input events into the raw state of Input.
// It calls no SDL function, so hand-made events drive it without a display.
//
// What it promises:
// - Positions are pixels of the drawable with the origin at the bottom left.
// - The mouse's left button is touch 0; real fingers are touches 1, 2, ...
//   (the lowest free id, as phones reuse them). Mouse events SDL makes from
//   touches are ignored, so a finger never counts twice.
// - A press and release inside one batch (a click shorter than a frame) keep
//   the button or finger down until the next batch, so the game sees it.
// - "Horizontal"/"Vertical" are WASD and the arrows (by physical key, so
//   other keyboard layouts keep the same positions) plus every gamepad's left
//   stick, clamped to -1..1, up positive.
// - "Mouse X"/"Mouse Y" add kMouseAxisPerPoint per screen point moved (up
//   positive); "Mouse ScrollWheel" adds kWheelAxisPerNotch per notch.
// - Mouse buttons 0 left, 1 right, 2 middle. Keys are set by SDL key code,
//   which is the character itself for letters, digits and space.
#include <SDL.h>

#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/touch_batcher.h"

namespace eng {

class SdlInputTranslator {
 public:
  static constexpr float kMouseAxisPerPoint = 0.1f;
  static constexpr float kWheelAxisPerNotch = 0.1f;
  static constexpr float kStickDeadZone = 0.2f;  // of full deflection, radial

  // Window size in screen points (mouse units) and drawable size in pixels.
  void SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  // Call before each batch of events: lets go of the quick clicks and taps
  // the previous batch held down for one frame.
  void BeginBatch(Input& input);
  // Events that are not input are ignored.
  void Apply(const SDL_Event& event, Input& input);
  // A gamepad went away: its stick no longer counts.
  void ForgetController(SDL_JoystickID id, Input& input);
  // Focus went away: nothing stays held that will never see its release.
  void ReleaseAll(Input& input);

 private:
  struct Stick {
    SDL_JoystickID id = 0;
    float x = 0, y = 0;  // -1..1 as SDL reports them, y down
  };

  Vec2 MousePixels(int x, int y) const;
  Vec2 FingerPixels(float x, float y) const;
  void MouseButton(const SDL_MouseButtonEvent& e, bool down, Input& input);
  void FingerEvent(const SDL_TouchFingerEvent& e, Input& input);
  void Key(const SDL_KeyboardEvent& e, bool down, Input& input);
  Stick& StickOf(SDL_JoystickID id);
  void PublishMoveAxes(Input& input) const;

  float scaleX_ = 1, scaleY_ = 1;  // drawable pixels per screen point
  float drawableHeight_ = 1, drawableWidth_ = 1;

  TouchBatcher batch_;
  std::vector<Stick> sticks_;
};

}  // namespace eng
