#include "engine/platform/web/web_input_translator.h"

#include <algorithm>

namespace eng {
namespace {

struct DirectionKey {
  std::string_view code;
  float horizontal, vertical;
};
constexpr DirectionKey kDirectionKeys[8] = {
    {"KeyA", -1, 0},      {"ArrowLeft", -1, 0}, {"KeyD", 1, 0},    {"ArrowRight", 1, 0},
    {"KeyW", 0, 1},       {"ArrowUp", 0, 1},    {"KeyS", 0, -1},   {"ArrowDown", 0, -1},
};

// The browser numbers the buttons left 0, middle 1, right 2; the game reads
// left 0, right 1, middle 2.
int ButtonIndex(int webButton) {
  switch (webButton) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    default: return -1;
  }
}

// The desktop's key codes for keys without a character: the scan code with
// bit 30 set, as SDL numbers them.
constexpr int Scancode(int code) { return code | (1 << 30); }
struct NamedKey {
  std::string_view key;
  int code;
};
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 13},           {"Escape", 27},          {"Backspace", 8},
    {"Tab", 9},              {"Delete", 127},         {"ArrowRight", Scancode(79)},
    {"ArrowLeft", Scancode(80)}, {"ArrowDown", Scancode(81)}, {"ArrowUp", Scancode(82)},
    {"F11", Scancode(68)},   {"Shift", Scancode(225)}, {"Control", Scancode(224)},
};

}  // namespace

int WebInputTranslator::KeyCodeOf(std::string_view code, std::string_view key) {
  // Letters and digits by position, like the desktop's key codes on a US
  // layout: "KeyA" is 'a' whatever the layout prints on it.
  if (code.size() == 4 && code.starts_with("Key")) return code[3] - 'A' + 'a';
  if (code.size() == 6 && code.starts_with("Digit")) return code[5];
  if (code == "Space") return ' ';
  for (const NamedKey& k : kNamedKeys)
    if (k.key == key) return k.code;
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 128) return key[0];
  return 0;
}

void WebInputTranslator::SetGeometry(float cssWidth, float cssHeight, int drawableWidth,
                                     int drawableHeight) {
  const float w = static_cast<float>(std::max(1, drawableWidth));
  drawableHeight_ = static_cast<float>(std::max(1, drawableHeight));
  scaleX_ = w / std::max(1.0f, cssWidth);
  scaleY_ = drawableHeight_ / std::max(1.0f, cssHeight);
}

Vec2 WebInputTranslator::Pixels(float cssX, float cssY) const {
  return {cssX * scaleX_, drawableHeight_ - cssY * scaleY_};
}

void WebInputTranslator::BeginBatch(Input& input) {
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

void WebInputTranslator::MouseButton(int button, bool down, float cssX, float cssY,
                                     Input& input) {
  const int b = ButtonIndex(button);
  if (b < 0) return;
  mouse_ = Pixels(cssX, cssY);
  input.SetMousePosition(mouse_);
  if (down) {
    mouseDown_[b] = mouseDownThisBatch_[b] = true;
    mouseUpPending_[b] = false;
    input.SetMouseButton(b, true);
  } else if (!mouseDown_[b]) {
    return;  // a button that went down before the page listened, or outside it
  } else if (mouseDownThisBatch_[b]) {
    mouseUpPending_[b] = true;
  } else {
    mouseDown_[b] = false;
    input.SetMouseButton(b, false);
  }
  if (b == 0) PublishTouches(input);
}

void WebInputTranslator::MouseMove(float cssX, float cssY, float movementX, float movementY,
                                   Input& input) {
  mouse_ = Pixels(cssX, cssY);
  input.SetMousePosition(mouse_);
  input.AddAxis("Mouse X", movementX * kMouseAxisPerPoint);
  input.AddAxis("Mouse Y", -movementY * kMouseAxisPerPoint);
  if (mouseDown_[0]) PublishTouches(input);
}

void WebInputTranslator::Wheel(float deltaPixels, Input& input) {
  // Wheel down scrolls the page down; the desktop reports that as a notch
  // towards the user (negative).
  input.AddAxis("Mouse ScrollWheel", -deltaPixels / kWheelPixelsPerNotch * kWheelAxisPerNotch);
}

void WebInputTranslator::Touch(TouchKind kind, long identifier, float cssX, float cssY,
                               Input& input) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.webId == identifier; });
  const Vec2 position = Pixels(cssX, cssY);
  if (kind == TouchKind::Start) {
    if (it == fingers_.end()) {
      Finger f;
      f.webId = identifier;
      while (std::any_of(fingers_.begin(), fingers_.end(),
                         [&](const Finger& g) { return g.fingerId == f.fingerId; }))
        ++f.fingerId;
      fingers_.push_back(f);
      it = fingers_.end() - 1;
    }
    it->position = position;
    it->liftPending = false;
  } else if (it == fingers_.end()) {
    return;  // a finger that went down before the page listened
  } else if (kind == TouchKind::Move) {
    it->position = position;
  } else {
    it->position = position;
    if (it->downThisBatch) it->liftPending = true;
    else fingers_.erase(it);
  }
  PublishTouches(input);
}

void WebInputTranslator::Key(std::string_view code, std::string_view key, bool down, bool repeat,
                             Input& input) {
  if (repeat) return;
  const int keyCode = KeyCodeOf(code, key);
  if (keyCode != 0) {
    input.SetKey(keyCode, down);
    std::erase(heldKeys_, keyCode);
    if (down) heldKeys_.push_back(keyCode);
  }
  for (int i = 0; i < 8; ++i)
    if (kDirectionKeys[i].code == code) {
      directionHeld_[i] = down;
      PublishMoveAxes(input);
    }
}

void WebInputTranslator::ReleaseAll(Input& input) {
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

void WebInputTranslator::PublishTouches(Input& input) {
  std::vector<RawTouch>& touches = published_;
  touches.clear();
  if (mouseDown_[0]) touches.push_back({0, mouse_});
  for (const Finger& f : fingers_) touches.push_back({f.fingerId, f.position});
  std::sort(touches.begin(), touches.end(),
            [](const RawTouch& a, const RawTouch& b) { return a.fingerId < b.fingerId; });
  input.AssignTouches(touches);
}

void WebInputTranslator::PublishMoveAxes(Input& input) const {
  float h = 0, v = 0;
  for (int i = 0; i < 8; ++i)
    if (directionHeld_[i]) {
      h += kDirectionKeys[i].horizontal;
      v += kDirectionKeys[i].vertical;
    }
  input.SetAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
  input.SetAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
}

}  // namespace eng
