#pragma once
// WebCanvas: the page's <canvas id="canvas"> with its WebGL2 context, the
// browser's counterpart of SdlWindow. Its drawing buffer follows the
// canvas's CSS size times the device pixel ratio, so a resize, a zoom or an
// orientation change keeps it sharp and the game lays out for the new size.
//
// RunWebLoop is the counterpart of RunDesktopLoop: the browser calls each
// frame (requestAnimationFrame); input is the page's events since the last
// frame, through WebInputTranslator; the World ticks with the real frame time
// and takes its fixed physics steps inside the tick, as on the desktop. A
// hidden tab is a lost focus and a pause (the game saves), and the time away
// is not game time. Closing the page notifies quit once.
#include <functional>
#include <memory>
#include <string>

namespace eng {

class World;

class WebCanvas {
 public:
  // Null, with `error` set, when the browser gives no WebGL2 context.
  static std::unique_ptr<WebCanvas> Create(std::string* error);
  ~WebCanvas();

  // Follows the CSS size and pixel ratio; true when the drawable changed.
  bool UpdateSize();
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  double cssWidth() const { return cssWidth_; }
  double cssHeight() const { return cssHeight_; }

 private:
  WebCanvas() = default;
  int context_ = 0;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  double cssWidth_ = 0, cssHeight_ = 0;
};

struct WebLoopOptions {
  int frames = 0;                    // stop after this many ticks; 0 runs until the page closes
  float maxFrameTime = 1.0f / 3.0f;  // seconds, as on the desktop
  float fixedStep = 0;               // seconds per tick when > 0, as on the desktop
  std::function<void()> beforeTick;
  std::function<void(bool suspended)> onSuspend;
  std::function<void(int width, int height)> renderFrame;
  std::function<void()> onEnd;  // after quit was notified (the run is over)
};

// Starts the frame loop and never returns: the browser drives it from then
// on, and the callers' stack frames stay as they are (so a World that lives
// in main lives on).
void RunWebLoop(World& world, WebCanvas& canvas, WebLoopOptions options);

}  // namespace eng
