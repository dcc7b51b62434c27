#pragma once
// SdlEventPump: reads the SDL event queue once per frame. Input events go to
// the World's Input (through SdlInputTranslator); window events become the
// application notifications; gamepads are opened when they appear and closed
// when they go, tracked by instance id.
//
// What it promises:
// - Focus gained/lost reaches components as NotifyFocus. The run is
//   suspended while the window is minimised, or unfocused unless it runs in
//   the background; NotifyPause(true) is sent when it becomes suspended and
//   NotifyPause(false) when it wakes, once each, as a phone does when an app
//   leaves and returns to the screen.
// - The close button, SDL_QUIT and SIGINT/SIGTERM (once the handlers are
//   installed) all read as quit; the pump itself never notifies quit, so the
//   loop can do it exactly once.
// - F11 toggles fullscreen; every resize refreshes the drawable size.
#include <SDL.h>

#include <vector>

#include "engine/platform/sdl/sdl_input_translator.h"

namespace eng {

class SdlWindow;
class World;

struct PumpResult {
  bool quit = false;       // close button, SDL_QUIT or a quit signal
  bool suspended = false;  // stop ticking and wait for events
};

class SdlEventPump {
 public:
  // `window` may be null (no fullscreen toggle, fixed geometry).
  explicit SdlEventPump(SdlWindow* window, bool runInBackground = false);
  ~SdlEventPump();
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  // With `block`, waits for an event first (waking now and then to notice a
  // quit signal) instead of returning at once.
  PumpResult Pump(World& world, bool block);

  bool focused() const { return focused_; }
  bool minimised() const { return minimised_; }
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

 private:
  void Handle(const SDL_Event& event, World& world);
  void HandleWindowEvent(const SDL_WindowEvent& event, World& world);
  void UpdateSuspension(World& world);
  void RefreshGeometry();
  void OpenController(int deviceIndex);
  void CloseController(SDL_JoystickID id, World& world);

  SdlWindow* window_;
  bool runInBackground_;
  SdlInputTranslator translator_;
  // A window is taken as focused until told otherwise: some window systems
  // (a bare X server) never send the first focus event.
  bool focused_ = true;
  bool minimised_ = false;
  bool suspended_ = false;
  bool quit_ = false;
  struct Controller {
    SDL_JoystickID id;
    SDL_GameController* handle;
  };
  std::vector<Controller> controllers_;
};

}  // namespace eng
