#pragma once
// WebInputTranslator: turns the browser's pointer, touch and key events into
// the raw state of Input, by the same rules as SdlInputTranslator, so the
// game cannot tell which platform it runs on. It calls no browser function;
// the page's handlers (web_events.cpp) feed it, and tests feed it by hand.
//
// What it promises, as the SDL translator does:
// - Positions are pixels of the drawable with the origin at the bottom left;
//   events arrive in CSS pixels of the canvas, scaled by the pixel ratio.
// - The mouse's left button is touch 0; fingers are touches 1, 2, ... (the
//   lowest free id), matched by the browser's Touch.identifier. Mouse events
//   the browser makes from touches are dropped by the page (preventDefault).
// - A press and release inside one batch keep the button or finger down
//   until the next batch, so the game sees a quick tap.
// - "Horizontal"/"Vertical" are WASD and the arrows by physical key
//   (KeyboardEvent.code), clamped to -1..1, up positive.
// - "Mouse X"/"Mouse Y" add kMouseAxisPerPoint per CSS pixel moved (up
//   positive); "Mouse ScrollWheel" adds kWheelAxisPerNotch per notch.
// - Mouse buttons 0 left, 1 right, 2 middle. Keys are set by the desktop's
//   key code: the character itself for letters, digits and space.
#include <string_view>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/touch_batcher.h"

namespace eng {

class WebInputTranslator {
 public:
  static constexpr float kMouseAxisPerPoint = 0.1f;
  static constexpr float kWheelAxisPerNotch = 0.1f;
  // A wheel "notch" in the browser's pixel delta mode.
  static constexpr float kWheelPixelsPerNotch = 100.0f;

  enum class TouchKind { Start, Move, End };

  // Canvas size in CSS pixels and drawable size in device pixels.
  void SetGeometry(float cssWidth, float cssHeight, int drawableWidth, int drawableHeight);
  // Call before each frame's events are applied (see SdlInputTranslator).
  void BeginBatch(Input& input);

  // `button` as MouseEvent.button numbers it: 0 left, 1 middle, 2 right.
  void MouseButton(int button, bool down, float cssX, float cssY, Input& input);
  void MouseMove(float cssX, float cssY, float movementX, float movementY, Input& input);
  // WheelEvent.deltaY in pixels (down positive, as the browser gives it).
  void Wheel(float deltaPixels, Input& input);
  // One changed touch of a TouchEvent; a cancel is an End.
  void Touch(TouchKind kind, long identifier, float cssX, float cssY, Input& input);
  // `code` is KeyboardEvent.code ("KeyA", "ArrowUp"), `key` is
  // KeyboardEvent.key ("a", "ArrowUp").
  void Key(std::string_view code, std::string_view key, bool down, bool repeat, Input& input);
  // The tab was hidden: nothing stays held that will never see its release.
  void ReleaseAll(Input& input);

  // The desktop key code of a KeyboardEvent, 0 for keys the game never reads.
  static int KeyCodeOf(std::string_view code, std::string_view key);

 private:
  Vec2 Pixels(float cssX, float cssY) const;
  void PublishMoveAxes(Input& input) const;

  float scaleX_ = 1, scaleY_ = 1;  // drawable pixels per CSS pixel
  float drawableHeight_ = 1;
  TouchBatcher batch_;
};

}  // namespace eng
