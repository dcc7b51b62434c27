#include "engine/platform/sdl/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/sdl/leak_check.h"

namespace eng {
namespace {

constexpr const char* kHeadlessHint = "Run with --headless for a run without a window.";

std::string NoGl(const std::string& why) {
  return "OpenGL 3.3 is not available: " + why + "; run with --headless";
}

// Which of SDL's video drivers may open our window. Left alone, SDL falls
// back to its invisible "offscreen" driver when there is no display, and the
// game would run unseen; and probing Wayland without a compositor prints noise.
// A user's SDL_VIDEODRIVER still wins. Empty: there is nothing to show on.
std::string UsableVideoDrivers() {
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) return chosen;
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  std::string drivers;
  auto add = [&](const char* name) { drivers += (drivers.empty() ? "" : ",") + std::string(name); };
  if (set("DISPLAY")) add("x11");
  if (set("WAYLAND_DISPLAY")) add("wayland");
  if (std::filesystem::exists("/dev/dri")) add("kmsdrm");
  return drivers;
}

// A portrait window taller than the screen would open with its bottom cut
// off; shrink it to the usable area, keeping its shape.
void FitToDisplay(int* width, int* height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const double scale = std::min({1.0, static_cast<double>(usable.w) / *width,
                                 static_cast<double>(usable.h) / *height});
  *width = std::max(SdlWindow::kMinimumSize, static_cast<int>(*width * scale));
  *height = std::max(SdlWindow::kMinimumSize, static_cast<int>(*height * scale));
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string* error) {
  auto fail = [&](std::string text) -> std::unique_ptr<SdlWindow> {
    if (error) *error = std::move(text);
    return nullptr;
  };
  if (options.width < kMinimumSize || options.height < kMinimumSize)
    return fail("window size " + std::to_string(options.width) + "x" +
                std::to_string(options.height) + " is below the smallest, " +
                std::to_string(kMinimumSize) + "x" + std::to_string(kMinimumSize));

  // Our own SIGINT/SIGTERM handlers save before quitting; SDL's would race them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Touches are read as touches; mouse events made from them would double them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const std::string drivers = UsableVideoDrivers();
  if (drivers.empty())
    return fail(std::string("no display: SDL could not open a window (neither DISPLAY nor "
                            "WAYLAND_DISPLAY is set). ") +
                kHeadlessHint);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no display: SDL could not open a window (") + SDL_GetError() +
                "). " + kHeadlessHint);

  std::unique_ptr<SdlWindow> w(new SdlWindow());
  if (SDL_GetNumVideoDisplays() < 1)
    return fail(std::string("no display: SDL found no screen (") + SDL_GetError() + "). " +
                kHeadlessHint);
  // Gamepads are optional; a system without them still gets its window.
  w->controllersInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!w->controllersInit_)
    Log::Warning(std::string("gamepads are unavailable: ") + SDL_GetError());

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  int width = options.width, height = options.height;
  if (!options.fullscreen) FitToDisplay(&width, &height);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_)
    return fail(NoGl(std::string("SDL could not open an OpenGL window (") + SDL_GetError() + ")"));
  SDL_SetWindowMinimumSize(w->window_, kMinimumSize, kMinimumSize);
  w->fullscreen_ = options.fullscreen;

  w->context_ = SDL_GL_CreateContext(w->window_);
  KeepGlDriversForLeakCheck();
  if (!w->context_)
    return fail(NoGl(std::string("SDL could not create a 3.3 core context (") + SDL_GetError() +
                     ")"));
  const int version = epoxy_gl_version();
  if (!epoxy_is_desktop_gl() || version < 33)
    return fail(NoGl("the driver offers only version " + std::to_string(version / 10) + "." +
                     std::to_string(version % 10)));

  w->unpaced_ = !options.paced;
  if (options.vsync && options.paced) {
    // Adaptive vsync tears a late frame instead of halving the rate; not every
    // driver has it.
    w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    w->frameCap_ = !w->vsync_;
    if (w->frameCap_) Log::Info("vsync is unavailable; frames are capped at 60 per second");
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  w->RefreshSize();
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (controllersInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last one out shuts SDL down fully, which also ends its D-Bus link.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlWindow::RefreshSize() {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  SDL_GetWindowSize(window_, &ww, &wh);
  // A minimised window may report zero; everything downstream divides by these.
  drawableWidth_ = std::max(1, dw);
  drawableHeight_ = std::max(1, dh);
  windowWidth_ = std::max(1, ww);
  windowHeight_ = std::max(1, wh);
}

void SdlWindow::ToggleFullscreen() {
  const bool next = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, next ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("could not switch fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = next;
  RefreshSize();
}

void SdlWindow::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
  PaceFrame();
}

void SdlWindow::PaceFrame() {
  using Clock = std::chrono::steady_clock;
  if (unpaced_) return;
  const auto now = Clock::now();
  if (!frameCap_) {
    // Some drivers accept a swap interval and then never wait (virtual
    // displays, some remote desktops). A long run of swaps far quicker than
    // any screen refreshes means vsync is not pacing us: cap instead.
    constexpr auto kFasterThanAnyScreen = std::chrono::milliseconds(2);
    constexpr int kSwapsBeforeCapping = 120;
    fastSwaps_ = (now - lastSwap_ < kFasterThanAnyScreen) ? fastSwaps_ + 1 : 0;
    lastSwap_ = now;
    if (fastSwaps_ < kSwapsBeforeCapping) return;
    frameCap_ = true;
    nextFrame_ = now;
    Log::Info("vsync does not pace the frames; they are capped at 60 per second");
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / kFallbackFps));
  nextFrame_ += period;
  // After a stall (a suspended loop, a slow frame) start afresh rather than
  // rushing through the frames that were missed.
  if (nextFrame_ < now) nextFrame_ = now + period;
  std::this_thread::sleep_until(nextFrame_);
}

}  // namespace eng
