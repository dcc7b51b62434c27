#pragma once
// SdlWindow: the desktop window and its OpenGL 3.3 core context. It owns the
// SDL video subsystem for as long as it lives, knows the drawable size in
// pixels (which differs from the window size on high-DPI screens, and is
// refreshed on every resize) and paces the frames: vsync where the driver
// gives it, otherwise a sleep to about 60 frames per second.
//
// Creation never crashes or hangs without a display or without GL 3.3: it
// returns null with one sentence saying what is missing and that --headless
// runs without a window.
#include <chrono>
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

struct WindowOptions {
  std::string title = "Zombie Sweep";
  int width = 540;   // window size in screen points; portrait by default
  int height = 960;
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool vsync = true;
  bool resizable = true;
  // false: frames go as fast as they are made, with neither vsync nor the
  // fallback cap (a benchmark of the drawing).
  bool paced = true;
};

class SdlWindow {
 public:
  // The smallest window the user can drag it to.
  static constexpr int kMinimumSize = 100;
  // Frame rate of the pacing sleep when vsync is not there.
  static constexpr int kFallbackFps = 60;

  static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Pixels of the GL framebuffer; never below 1, even while minimised.
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  // Screen points, the unit of mouse events; never below 1.
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  bool fullscreen() const { return fullscreen_; }
  bool vsync() const { return vsync_; }
  bool frameCapped() const { return frameCap_; }

  // Re-reads window and drawable sizes; the event pump calls it on resizes.
  void RefreshSize();
  void ToggleFullscreen();
  void SwapBuffers();

  SDL_Window* handle() const { return window_; }

 private:
  SdlWindow() = default;
  void PaceFrame();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  int drawableWidth_ = 1, drawableHeight_ = 1;
  int windowWidth_ = 1, windowHeight_ = 1;
  bool controllersInit_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool frameCap_ = false;
  bool unpaced_ = false;
  int fastSwaps_ = 0;  // consecutive swaps that returned far sooner than a refresh
  std::chrono::steady_clock::time_point lastSwap_{};
  std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace eng
