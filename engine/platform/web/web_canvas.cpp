/*
 * Runs the game in a browser canvas: creates the WebGL2 context, keeps the drawing buffer in step
 * with the page and ticks the World once per browser frame. Input callbacks only queue PageEvents
 * in a shared Loop; Frame drains the queue through the translator just before the tick. Visibility
 * changes and unload are handled at once, without waiting for a frame. Quit, the frame limit and
 * unload all finish through End, which does its work once.
 */
#include "engine/platform/web/web_canvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/screen.h"
#include "engine/platform/web/web_input_translator.h"
#include "engine/platform/web/web_storage.h"

namespace eng {

namespace {

// A CSS selector, as the emscripten calls expect, not a bare element id.
constexpr const char* kCanvas = "#canvas";

// What the page (and its tests and benchmarks) can see of the loop: frames
// drawn, when the first one was, and the time spent in the last ones.
EM_JS(void, ZsFrameDrawn, (double started, double ended), {
  const f = Module.zsFrames = Module.zsFrames || { count: 0, first: 0, work: [] };
  if (!f.count) f.first = ended;
  f.count++;
  f.work.push(ended - started);
  if (f.work.length > 600) f.work.shift();
});

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::Create(std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = false;
  attributes.antialias = false;
  attributes.premultipliedAlpha = false;
  // Screenshots of the page (and the tests) read the last frame drawn.
  attributes.preserveDrawingBuffer = true;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  // Emscripten returns a positive handle on success; zero or a negative value is a failure.
  if (context <= 0) {
    if (error) *error = "this browser gives the page no WebGL2 context";
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  std::unique_ptr<WebCanvas> canvas(new WebCanvas());
  canvas->context_ = static_cast<int>(context);
  // Sizes the buffer now, so the drawable size is already real when RunWebLoop hands it to Screen.
  canvas->UpdateSize();
  return canvas;
}

WebCanvas::~WebCanvas() {
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

// Multiplies the CSS size by the pixel ratio and rounds: 400.4 CSS pixels at ratio 2 is 800.8, so
// 801 drawable pixels. Each side is at least 1, even for a canvas with no layout size.
bool WebCanvas::UpdateSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  const double ratio = std::max(0.25, emscripten_get_device_pixel_ratio());
  const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
  const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
  // Stored before the early return, because the CSS size can change while the rounded drawable
  // size stays the same, and the translator's scale depends on both.
  cssWidth_ = std::max(1.0, w);
  cssHeight_ = std::max(1.0, h);
  // Setting a canvas's size clears its drawing buffer even when the numbers are equal, so an
  // unchanged size must not reach that call.
  if (pw == drawableWidth_ && ph == drawableHeight_) return false;
  drawableWidth_ = pw;
  drawableHeight_ = ph;
  emscripten_set_canvas_element_size(kCanvas, pw, ph);
  return true;
}

namespace {

// One page event kept until the next frame reads it, in arrival order.
struct PageEvent {
  enum class Kind { MouseDown, MouseUp, MouseMove, Wheel, Touch, KeyDown, KeyUp } kind;
  int button = 0;
  // Positions are in CSS pixels; Frame sets the scale before they are converted. For a Wheel event
  // dy is the scroll distance, otherwise the mouse movement.
  float x = 0, y = 0, dx = 0, dy = 0;
  WebInputTranslator::TouchKind touch = WebInputTranslator::TouchKind::Start;
  long id = 0;
  bool repeat = false;
  std::string code, key;
};

// The state shared by the page callbacks and Frame, passed to them as their data pointer. It does
// not own world or canvas, so both must outlive the loop.
struct Loop {
  World* world = nullptr;
  WebCanvas* canvas = nullptr;
  WebLoopOptions options;
  WebInputTranslator translator;
  std::vector<PageEvent> events;
  // Time of the previous tick in milliseconds, from emscripten_get_now.
  double last = 0;
  bool hidden = false;
  bool ended = false;
  int ticks = 0;
};

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  auto* loop = static_cast<Loop*>(data);
  PageEvent ev;
  ev.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PageEvent::Kind::MouseDown
            : type == EMSCRIPTEN_EVENT_MOUSEUP ? PageEvent::Kind::MouseUp
                                                : PageEvent::Kind::MouseMove;
  ev.button = e->button;
  ev.x = static_cast<float>(e->targetX);
  ev.y = static_cast<float>(e->targetY);
  ev.dx = static_cast<float>(e->movementX);
  ev.dy = static_cast<float>(e->movementY);
  loop->events.push_back(std::move(ev));
  // Keeps the page from selecting text or scrolling under a drag.
  return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

// Queues the scroll in pixels. A deltaY of 3 in line mode becomes 120, which the translator counts
// as 1.2 notches.
EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
  auto* loop = static_cast<Loop*>(data);
  PageEvent ev;
  ev.kind = PageEvent::Kind::Wheel;
  // Line and page modes are turned into pixels the way browsers scroll.
  const double scale = e->deltaMode == DOM_DELTA_LINE ? 40 : e->deltaMode == DOM_DELTA_PAGE ? 800 : 1;
  ev.dy = static_cast<float>(e->deltaY * scale);
  loop->events.push_back(std::move(ev));
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  auto* loop = static_cast<Loop*>(data);
  // A cancelled touch falls through to End, so the finger is released either way.
  const auto kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInputTranslator::TouchKind::Start
                    : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInputTranslator::TouchKind::Move
                                                         : WebInputTranslator::TouchKind::End;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not change; without this check, lifting one finger
    // would end the others too.
    if (!t.isChanged) continue;
    PageEvent ev;
    ev.kind = PageEvent::Kind::Touch;
    ev.touch = kind;
    ev.id = t.identifier;
    ev.x = static_cast<float>(t.targetX);
    ev.y = static_cast<float>(t.targetY);
    loop->events.push_back(std::move(ev));
  }
  // No scroll, zoom or emulated mouse events from a finger.
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
  auto* loop = static_cast<Loop*>(data);
  PageEvent ev;
  ev.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::Kind::KeyDown : PageEvent::Kind::KeyUp;
  // Copied into strings, since the queued event is read after this callback has returned.
  ev.code = e->code;
  ev.key = e->key;
  ev.repeat = e->repeat;
  loop->events.push_back(std::move(ev));
  // The browser keeps its own keys (reload, developer tools, full screen).
  const std::string_view key = e->key;
  // True stops the browser's default action, here the scrolling that arrows and space would cause;
  // other keys keep theirs.
  return key.starts_with("Arrow") || key == " ";
}

// Moves the game into or out of the suspended state. Repeated reports of the same state, and
// reports after End, are ignored, so each notification matches a real change.
void SetHidden(Loop& loop, bool hidden) {
  if (hidden == loop.hidden || loop.ended) return;
  loop.hidden = hidden;
  World& world = *loop.world;
  if (hidden) {
    // Held buttons, fingers and keys are let go first, because their releases may happen while the
    // page is away. Queued events go too, or an old press would be applied on the first frame
    // back.
    loop.translator.ReleaseAll(world.input());
    loop.events.clear();
  }
  // As a lost focus and a minimised window do on the desktop: the game
  // pauses and saves.
  world.NotifyFocus(!hidden);
  world.NotifyPause(hidden);
  if (loop.options.onSuspend) loop.options.onSuspend(hidden);
  // Comes after the notifications and onSuspend, so files they wrote are part of the copy.
  if (hidden) PersistWebStorage();
  // The time spent away is not game time: the first frame back is short.
  if (!hidden) loop.last = emscripten_get_now();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  SetHidden(*static_cast<Loop*>(data), e->hidden != 0);
  return EM_FALSE;
}

void End(Loop& loop) {
  if (loop.ended) return;
  // Set before anything is notified, so a call back into End from a handler returns at once.
  loop.ended = true;
  emscripten_cancel_main_loop();
  loop.world->NotifyQuit();
  // Follows NotifyQuit so that whatever the game saves on quitting is copied as well.
  PersistWebStorage();
  if (loop.options.onEnd) loop.options.onEnd();
}

const char* OnUnload(int, const void*, void* data) {
  End(*static_cast<Loop*>(data));
  // Null means the browser shows no "leave this page?" prompt.
  return nullptr;
}

void Apply(Loop& loop, const PageEvent& ev) {
  Input& input = loop.world->input();
  WebInputTranslator& t = loop.translator;
  switch (ev.kind) {
    case PageEvent::Kind::MouseDown: t.MouseButton(ev.button, true, ev.x, ev.y, input); break;
    case PageEvent::Kind::MouseUp: t.MouseButton(ev.button, false, ev.x, ev.y, input); break;
    case PageEvent::Kind::MouseMove: t.MouseMove(ev.x, ev.y, ev.dx, ev.dy, input); break;
    case PageEvent::Kind::Wheel: t.Wheel(ev.dy, input); break;
    case PageEvent::Kind::Touch: t.Touch(ev.touch, ev.id, ev.x, ev.y, input); break;
    case PageEvent::Kind::KeyDown: t.Key(ev.code, ev.key, true, ev.repeat, input); break;
    case PageEvent::Kind::KeyUp: t.Key(ev.code, ev.key, false, ev.repeat, input); break;
  }
}

// One browser frame. The order matters: size, then geometry, then BeginBatch, then the queued
// events, so positions are scaled for the current canvas and the tick sees all input that arrived
// before it.
void Frame(void* data) {
  Loop& loop = *static_cast<Loop*>(data);
  if (loop.ended || loop.hidden) return;
  World& world = *loop.world;
  WebCanvas& canvas = *loop.canvas;
  if (canvas.UpdateSize()) world.Service<Screen>().SetSize(canvas.drawableWidth(), canvas.drawableHeight());
  loop.translator.SetGeometry(static_cast<float>(canvas.cssWidth()),
                              static_cast<float>(canvas.cssHeight()), canvas.drawableWidth(),
                              canvas.drawableHeight());
  loop.translator.BeginBatch(world.input());
  for (const PageEvent& ev : loop.events) Apply(loop, ev);
  loop.events.clear();

  // Serves both as the end of the elapsed time and as the start of the work time given to
  // ZsFrameDrawn.
  const double now = emscripten_get_now();
  const float elapsed = static_cast<float>((now - loop.last) / 1000.0);
  loop.last = now;
  if (loop.options.beforeTick) loop.options.beforeTick();
  // A positive fixedStep replaces the measured time. Otherwise a 16 ms frame ticks 0.016 s, while
  // a 2 s stall is cut to maxFrameTime, a third of a second by default.
  world.Tick(loop.options.fixedStep > 0 ? loop.options.fixedStep
                                        : std::clamp(elapsed, 0.0f, loop.options.maxFrameTime));
  // A quit asked for during the tick ends the run before anything is drawn.
  if (world.quitRequested()) return End(loop);
  if (loop.options.renderFrame) loop.options.renderFrame(canvas.drawableWidth(), canvas.drawableHeight());
  ZsFrameDrawn(now, emscripten_get_now());
  // Ticks are counted only when a limit is set; with frames at 3, the third frame is still drawn
  // and then the loop ends.
  if (loop.options.frames > 0 && ++loop.ticks >= loop.options.frames) End(loop);
}

}  // namespace

void RunWebLoop(World& world, WebCanvas& canvas, WebLoopOptions options) {
  auto* loop = new Loop();  // lives as long as the page
  loop->world = &world;
  loop->canvas = &canvas;
  loop->options = std::move(options);
  loop->last = emscripten_get_now();
  // Frame reports only changes of size, and Create has already taken the first one, so Screen must
  // be given it here.
  world.Service<Screen>().SetSize(canvas.drawableWidth(), canvas.drawableHeight());

  // All callbacks are registered before the main loop starts, because nothing after that call
  // runs.
  emscripten_set_mousedown_callback(kCanvas, loop, EM_TRUE, OnMouse);
  // Released or moved outside the canvas still counts, as SDL's capture does.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, loop, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, loop, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, loop, EM_TRUE, OnWheel);
  emscripten_set_touchstart_callback(kCanvas, loop, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, loop, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, loop, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, loop, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, loop, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, loop, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(loop, EM_TRUE, OnVisibility);
  emscripten_set_beforeunload_callback(loop, OnUnload);

  // The browser's own pace (requestAnimationFrame). The call does not
  // return: it leaves to the browser's event loop with the callers' frames
  // (main's World among them) kept as they are.
  emscripten_set_main_loop_arg(Frame, loop, 0, 1);
}

}  // namespace eng
