/*
 * Decodes SDL mouse, touch, key and gamepad-axis events and feeds them to Input. Buttons, touches
 * and keys go through batch_, which remembers what is held, while mouse deltas and the wheel go
 * straight to Input's axes. Stick positions are kept here, and PublishMoveAxes sums them with the
 * batcher's direction keys after a change to either. BeginBatch must precede each run of Apply
 * calls, and positions are true drawable pixels only once SetGeometry has run.
 */
#include "engine/platform/sdl/sdl_input_translator.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// In the order of TouchBatcher's direction keys.
constexpr SDL_Scancode kDirectionKeys[8] = {
    SDL_SCANCODE_A, SDL_SCANCODE_LEFT, SDL_SCANCODE_D, SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_W, SDL_SCANCODE_UP,   SDL_SCANCODE_S, SDL_SCANCODE_DOWN,
};

// SDL numbers the buttons left 1, middle 2, right 3; the game reads left 0,
// right 1, middle 2.
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// The raw range is -32768..32767, so full negative deflection divides to slightly below -1 and the
// clamp brings it back.
float StickValue(Sint16 raw) { return std::clamp(raw / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// Sizes below 1 count as 1, so neither division meets a zero. A 540-point window with a 1080-pixel
// drawable gives scaleX_ = 2.
void SdlInputTranslator::SetGeometry(int windowWidth, int windowHeight, int drawableWidth,
                                     int drawableHeight) {
  drawableWidth_ = static_cast<float>(std::max(1, drawableWidth));
  drawableHeight_ = static_cast<float>(std::max(1, drawableHeight));
  scaleX_ = drawableWidth_ / static_cast<float>(std::max(1, windowWidth));
  scaleY_ = drawableHeight_ / static_cast<float>(std::max(1, windowHeight));
}

// With drawable height 1920 and scaleY_ = 2, y = 100 becomes 1920 - 200 = 1720.
Vec2 SdlInputTranslator::MousePixels(int x, int y) const {
  return {static_cast<float>(x) * scaleX_, drawableHeight_ - static_cast<float>(y) * scaleY_};
}

// SDL gives finger positions as fractions of the window with y down, so they need the drawable
// size but not the point scales.
Vec2 SdlInputTranslator::FingerPixels(float x, float y) const {
  return {x * drawableWidth_, (1.0f - y) * drawableHeight_};
}

void SdlInputTranslator::BeginBatch(Input& input) { batch_.BeginBatch(input); }

void SdlInputTranslator::Apply(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      input.AddAxis("Mouse X", static_cast<float>(event.motion.xrel) * kMouseAxisPerPoint);
      input.AddAxis("Mouse Y", static_cast<float>(-event.motion.yrel) * kMouseAxisPerPoint);
      batch_.MoveMouse(MousePixels(event.motion.x, event.motion.y), input);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      MouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, input);
      return;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      float notches = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      input.AddAxis("Mouse ScrollWheel", notches * kWheelAxisPerNotch);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      FingerEvent(event.tfinger, input);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(event.key, event.type == SDL_KEYDOWN, input);
      return;
    case SDL_CONTROLLERAXISMOTION: {
      Stick& stick = StickOf(event.caxis.which);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = StickValue(event.caxis.value);
      else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = StickValue(event.caxis.value);
      else return;
      PublishMoveAxes(input);
      return;
    }
    default:
      return;
  }
}

void SdlInputTranslator::MouseButton(const SDL_MouseButtonEvent& e, bool down, Input& input) {
  const int b = ButtonIndex(e.button);
  // Extra buttons stop here: -1 would index outside the batcher's three-element arrays.
  if (b < 0) return;
  batch_.MouseButton(b, down, MousePixels(e.x, e.y), input);
}

void SdlInputTranslator::FingerEvent(const SDL_TouchFingerEvent& e, Input& input) {
  const TouchBatcher::FingerPhase phase = e.type == SDL_FINGERDOWN     ? TouchBatcher::FingerPhase::Down
                                          : e.type == SDL_FINGERMOTION ? TouchBatcher::FingerPhase::Move
                                                                       : TouchBatcher::FingerPhase::Up;
  batch_.Finger(static_cast<int64_t>(e.fingerId), phase, FingerPixels(e.x, e.y), input);
}

void SdlInputTranslator::Key(const SDL_KeyboardEvent& e, bool down, Input& input) {
  if (e.repeat) return;
  batch_.Key(static_cast<int>(e.keysym.sym), down, input);
  for (int i = 0; i < 8; ++i)
    if (kDirectionKeys[i] == e.keysym.scancode) {
      batch_.Direction(i, down);
      PublishMoveAxes(input);
    }
}

// The reference holds only until sticks_ next changes size; Apply uses it at once.
SdlInputTranslator::Stick& SdlInputTranslator::StickOf(SDL_JoystickID id) {
  for (Stick& s : sticks_)
    if (s.id == id) return s;
  sticks_.push_back({id, 0, 0});
  return sticks_.back();
}

void SdlInputTranslator::ForgetController(SDL_JoystickID id, Input& input) {
  std::erase_if(sticks_, [&](const Stick& s) { return s.id == id; });
  PublishMoveAxes(input);
}

// sticks_ is kept, so a stick that is still pushed goes on counting in the axes published here.
void SdlInputTranslator::ReleaseAll(Input& input) {
  batch_.ReleaseAll(input);
  PublishMoveAxes(input);
}

void SdlInputTranslator::PublishMoveAxes(Input& input) const {
  const Vec2 keys = batch_.DirectionAxes();
  float h = keys.x, v = keys.y;
  for (const Stick& s : sticks_) {
    // The radial length is rescaled and the direction kept: x = 0.6, y = 0 gives (0.6 - 0.2) / 0.8
    // = 0.5, so h gains 0.5. A stick at rest has length 0 and is skipped before the division by
    // length.
    const float length = std::sqrt(s.x * s.x + s.y * s.y);
    if (length <= kStickDeadZone) continue;
    // Past the dead zone the stick ramps from 0 again, so a slight push is slow.
    const float scale = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone)) / length;
    h += s.x * scale;
    v -= s.y * scale;
  }
  // Keys and sticks add up before the clamp: D plus a stick fully right makes 2, published as 1.
  input.SetAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
  input.SetAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
}

}  // namespace eng
