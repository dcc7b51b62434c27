/*
 * Keeps the held state of mouse, fingers, keys and sticks, and passes it to Input as events change
 * it. Buttons and keys are written straight through, while touches and the two move axes are
 * recomputed from everything held, so overlapping sources do not undo each other. A round is one
 * BeginBatch followed by any number of Apply calls, and SetGeometry has to come first for
 * positions to be in pixels.
 */
#include "engine/platform/sdl/sdl_input_translator.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

struct DirectionKey {
  SDL_Scancode code;
  float horizontal, vertical;
};
// An entry's index is also its slot in directionHeld_, so the table, that array and the loops over
// 8 must change together.
constexpr DirectionKey kDirectionKeys[8] = {
    {SDL_SCANCODE_A, -1, 0},    {SDL_SCANCODE_LEFT, -1, 0}, {SDL_SCANCODE_D, 1, 0},
    {SDL_SCANCODE_RIGHT, 1, 0}, {SDL_SCANCODE_W, 0, 1},     {SDL_SCANCODE_UP, 0, 1},
    {SDL_SCANCODE_S, 0, -1},    {SDL_SCANCODE_DOWN, 0, -1},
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

// The raw range is -32768..32767, so the lowest value divides to slightly below -1 and needs the
// clamp.
float StickValue(Sint16 raw) { return std::clamp(raw / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// A 400x800 window with an 800x1600 drawable gives a scale of 2 both ways. Sizes below 1 count as
// 1, which keeps the divisions from hitting zero.
void SdlInputTranslator::SetGeometry(int windowWidth, int windowHeight, int drawableWidth,
                                     int drawableHeight) {
  drawableWidth_ = static_cast<float>(std::max(1, drawableWidth));
  drawableHeight_ = static_cast<float>(std::max(1, drawableHeight));
  scaleX_ = drawableWidth_ / static_cast<float>(std::max(1, windowWidth));
  scaleY_ = drawableHeight_ / static_cast<float>(std::max(1, windowHeight));
}

Vec2 SdlInputTranslator::MousePixels(int x, int y) const {
  // SDL counts y from the top. With a scale of 2 and a drawable 1600 high, point (10, 100) becomes
  // (20, 1400).
  return {static_cast<float>(x) * scaleX_, drawableHeight_ - static_cast<float>(y) * scaleY_};
}

Vec2 SdlInputTranslator::FingerPixels(float x, float y) const {
  // Finger positions arrive as fractions of the window: y 0.25 on a drawable 1600 high gives 0.75
  // * 1600 = 1200.
  return {x * drawableWidth_, (1.0f - y) * drawableHeight_};
}

// Carries out the lifts the previous batch postponed, then clears the this-batch marks, so a later
// release of something still held acts at once.
void SdlInputTranslator::BeginBatch(Input& input) {
  for (int b = 0; b < 3; ++b) {
    if (mouseUpPending_[b]) {
      mouseDown_[b] = false;
      input.SetMouseButton(b, false);
    }
    mouseUpPending_[b] = mouseDownThisBatch_[b] = false;
  }
  std::erase_if(fingers_, [](const Finger& f) { return f.liftPending; });
  for (Finger& f : fingers_) f.downThisBatch = false;
  PublishTouches(input);
}

void SdlInputTranslator::Apply(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      mouse_ = MousePixels(event.motion.x, event.motion.y);
      input.SetMousePosition(mouse_);
      input.AddAxis("Mouse X", static_cast<float>(event.motion.xrel) * kMouseAxisPerPoint);
      input.AddAxis("Mouse Y", static_cast<float>(-event.motion.yrel) * kMouseAxisPerPoint);
      // A left drag moves touch 0 along; plain hovering leaves the touches alone.
      if (mouseDown_[0]) PublishTouches(input);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      MouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, input);
      return;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      float notches = event.wheel.preciseY;
      // A flipped wheel reports its values with the opposite sign, so this restores the wheel's
      // own direction.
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
  if (b < 0) return;
  // Taken from the event itself, so a click lands in the right place even when no motion came
  // before it.
  mouse_ = MousePixels(e.x, e.y);
  input.SetMousePosition(mouse_);
  if (down) {
    mouseDown_[b] = mouseDownThisBatch_[b] = true;
    // A second press in the same batch cancels the waiting release: down, up, down leaves the
    // button held.
    mouseUpPending_[b] = false;
    input.SetMouseButton(b, true);
  } else if (mouseDownThisBatch_[b]) {
    mouseUpPending_[b] = true;
  } else {
    mouseDown_[b] = false;
    input.SetMouseButton(b, false);
  }
  if (b == 0) PublishTouches(input);
}

void SdlInputTranslator::FingerEvent(const SDL_TouchFingerEvent& e, Input& input) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.sdlId == e.fingerId; });
  const Vec2 position = FingerPixels(e.x, e.y);
  if (e.type == SDL_FINGERDOWN) {
    if (it == fingers_.end()) {
      Finger f;
      f.sdlId = e.fingerId;
      // With ids 1 and 3 in use, the new finger becomes 2. A finger whose lift is pending still
      // occupies its id.
      while (std::any_of(fingers_.begin(), fingers_.end(),
                         [&](const Finger& g) { return g.fingerId == f.fingerId; }))
        ++f.fingerId;
      fingers_.push_back(f);
      it = fingers_.end() - 1;
    }
    it->position = position;
    // If SDL reuses the id of a finger waiting to lift, that touch goes on under the same number.
    it->liftPending = false;
  } else if (it == fingers_.end()) {
    return;  // a finger that went down before we listened
  } else if (e.type == SDL_FINGERMOTION) {
    it->position = position;
  } else {
    it->position = position;
    if (it->downThisBatch) it->liftPending = true;
    else fingers_.erase(it);
  }
  PublishTouches(input);
}

void SdlInputTranslator::Key(const SDL_KeyboardEvent& e, bool down, Input& input) {
  if (e.repeat) return;
  const int key = static_cast<int>(e.keysym.sym);
  input.SetKey(key, down);
  // Erased on press as well as release, so a key is listed at most once even if two presses arrive
  // in a row.
  std::erase(heldKeys_, key);
  if (down) heldKeys_.push_back(key);
  // Matched by physical position, unlike SetKey above: on a French layout the key in the W
  // position arrives as z and still moves up.
  for (int i = 0; i < 8; ++i)
    if (kDirectionKeys[i].code == e.keysym.scancode) {
      directionHeld_[i] = down;
      PublishMoveAxes(input);
    }
}

// A pad gets its entry, centred, with its first axis event. The reference is valid only until
// sticks_ changes, so use it at once.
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

void SdlInputTranslator::ReleaseAll(Input& input) {
  // A button whose release is pending still has mouseDown_ set, so it is let go here, and clearing
  // its flags stops BeginBatch from releasing it again.
  for (int b = 0; b < 3; ++b) {
    if (mouseDown_[b]) input.SetMouseButton(b, false);
    mouseDown_[b] = mouseDownThisBatch_[b] = mouseUpPending_[b] = false;
  }
  fingers_.clear();
  for (int key : heldKeys_) input.SetKey(key, false);
  heldKeys_.clear();
  for (bool& held : directionHeld_) held = false;
  PublishTouches(input);
  PublishMoveAxes(input);
}

void SdlInputTranslator::PublishTouches(Input& input) {
  std::vector<RawTouch>& touches = published_;
  touches.clear();
  if (mouseDown_[0]) touches.push_back({0, mouse_});
  for (const Finger& f : fingers_) touches.push_back({f.fingerId, f.position});
  // Sorting by id keeps the order independent of which finger landed first. Ids cannot clash, as
  // fingers start at 1 and the mouse is 0.
  std::sort(touches.begin(), touches.end(),
            [](const RawTouch& a, const RawTouch& b) { return a.fingerId < b.fingerId; });
  input.AssignTouches(touches);
}

void SdlInputTranslator::PublishMoveAxes(Input& input) const {
  // Opposite keys cancel: A and D together sum to 0.
  float h = 0, v = 0;
  for (int i = 0; i < 8; ++i)
    if (directionHeld_[i]) {
      h += kDirectionKeys[i].horizontal;
      v += kDirectionKeys[i].vertical;
    }
  // Two keys for one direction (D and Right) still make full deflection.
  h = std::clamp(h, -1.0f, 1.0f);
  v = std::clamp(v, -1.0f, 1.0f);
  for (const Stick& s : sticks_) {
    const float length = std::sqrt(s.x * s.x + s.y * s.y);
    // Also keeps a centred stick, whose length is 0, from reaching the division below.
    if (length <= kStickDeadZone) continue;
    // Past the dead zone the stick ramps from 0 again, so a slight push is slow.
    const float scale = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone)) / length;
    // Only the length is remapped, the direction stays. At x 0.6, y 0 the scale is (0.6 - 0.2) /
    // 0.8 / 0.6, about 0.83, so h gains 0.5.
    h += s.x * scale;
    v -= s.y * scale;
  }
  // Keys and sticks add up, so Right plus a stick pushed fully right makes 2 and is published as
  // 1.
  input.SetAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
  input.SetAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
}

}  // namespace eng
