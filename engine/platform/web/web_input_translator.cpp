#include "engine/platform/web/web_input_translator.h"

#include <algorithm>

namespace eng {
namespace {

// In the order of TouchBatcher's direction keys.
constexpr std::string_view kDirectionKeys[8] = {"KeyA", "ArrowLeft", "KeyD", "ArrowRight",
                                                "KeyW", "ArrowUp",   "KeyS", "ArrowDown"};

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

void WebInputTranslator::BeginBatch(Input& input) { batch_.BeginBatch(input); }

void WebInputTranslator::MouseButton(int button, bool down, float cssX, float cssY,
                                     Input& input) {
  const int b = ButtonIndex(button);
  if (b < 0) return;
  if (!down && !batch_.mouseDown(b)) {
    // A button that went down before the page listened, or outside it.
    input.SetMousePosition(Pixels(cssX, cssY));
    return;
  }
  batch_.MouseButton(b, down, Pixels(cssX, cssY), input);
}

void WebInputTranslator::MouseMove(float cssX, float cssY, float movementX, float movementY,
                                   Input& input) {
  input.AddAxis("Mouse X", movementX * kMouseAxisPerPoint);
  input.AddAxis("Mouse Y", -movementY * kMouseAxisPerPoint);
  batch_.MoveMouse(Pixels(cssX, cssY), input);
}

void WebInputTranslator::Wheel(float deltaPixels, Input& input) {
  // Wheel down scrolls the page down; the desktop reports that as a notch
  // towards the user (negative).
  input.AddAxis("Mouse ScrollWheel", -deltaPixels / kWheelPixelsPerNotch * kWheelAxisPerNotch);
}

void WebInputTranslator::Touch(TouchKind kind, long identifier, float cssX, float cssY,
                               Input& input) {
  const TouchBatcher::FingerPhase phase = kind == TouchKind::Start ? TouchBatcher::FingerPhase::Down
                                          : kind == TouchKind::Move ? TouchBatcher::FingerPhase::Move
                                                                    : TouchBatcher::FingerPhase::Up;
  batch_.Finger(identifier, phase, Pixels(cssX, cssY), input);
}

void WebInputTranslator::Key(std::string_view code, std::string_view key, bool down, bool repeat,
                             Input& input) {
  if (repeat) return;
  const int keyCode = KeyCodeOf(code, key);
  if (keyCode != 0) batch_.Key(keyCode, down, input);
  for (int i = 0; i < 8; ++i)
    if (kDirectionKeys[i] == code) {
      batch_.Direction(i, down);
      PublishMoveAxes(input);
    }
}

void WebInputTranslator::ReleaseAll(Input& input) {
  batch_.ReleaseAll(input);
  PublishMoveAxes(input);
}

void WebInputTranslator::PublishMoveAxes(Input& input) const {
  const Vec2 axes = batch_.DirectionAxes();
  input.SetAxis("Horizontal", axes.x);
  input.SetAxis("Vertical", axes.y);
}

}  // namespace eng
