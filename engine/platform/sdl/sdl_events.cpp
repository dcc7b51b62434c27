/*
 * Drains SDL's event queue once per frame and turns it into World input and notifications. Window,
 * gamepad and quit events are handled here; what remains goes to the translator, which writes it
 * into the Input. Focus and minimise events combine into one suspended flag, returned with the
 * quit flag so that the caller knows whether to block on its next call.
 */
#include "engine/platform/sdl/sdl_events.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/sdl/quit_signal.h"
#include "engine/platform/sdl/sdl_window.h"

namespace eng {
namespace {

// While suspended the pump sleeps in the event wait, waking this often only
// to see whether a signal asked to quit (a signal does not end the wait).
constexpr int kSuspendedWakeMs = 250;

}  // namespace

SdlEventPump::SdlEventPump(SdlWindow* window, bool runInBackground)
    : window_(window), runInBackground_(runInBackground) {
  RefreshGeometry();
}

SdlEventPump::~SdlEventPump() {
  for (const Controller& c : controllers_) SDL_GameControllerClose(c.handle);
}

PumpResult SdlEventPump::Pump(World& world, bool block) {
  Input& input = world.input();
  translator_.BeginBatch(input);
  SDL_Event event;
  // Blocks only while suspended and with no quit pending, so a known quit is not delayed by up to
  // 250 ms. The wait takes its event off the queue, so it is handled here before the loop drains
  // the rest.
  if (block && !quit_ && !QuitSignalReceived() &&
      SDL_WaitEventTimeout(&event, kSuspendedWakeMs) == 1)
    Handle(event, world);
  while (SDL_PollEvent(&event)) Handle(event, world);
  // Read after the wait, so a signal that arrived during it counts in this same call.
  if (QuitSignalReceived()) quit_ = true;
  return {quit_, suspended_};
}

void SdlEventPump::Handle(const SDL_Event& event, World& world) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window, world);
      return;
    case SDL_KEYDOWN:
      // Key repeats are ignored, or holding F11 would keep toggling. The press still goes on to
      // the translator.
      if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat && window_) {
        window_->ToggleFullscreen();
        RefreshGeometry();
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added pad `which` is a device index; for a removed one it is the instance id, which
      // is why the list is keyed by id.
      OpenController(event.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(event.cdevice.which, world);
      return;
    default:
      break;
  }
  translator_.Apply(event, world.input());
}

void SdlEventPump::HandleWindowEvent(const SDL_WindowEvent& event, World& world) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      const bool focused = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      // Repeated focus events stop here, so the World hears only changes.
      if (focused == focused_) return;
      focused_ = focused;
      // Keys and buttons released while we were away never reach us.
      if (!focused) translator_.ReleaseAll(world.input());
      world.NotifyFocus(focused);
      UpdateSuspension(world);
      return;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      UpdateSuspension(world);
      return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised_ = false;
      RefreshGeometry();
      UpdateSuspension(world);
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      RefreshGeometry();
      return;
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      return;
    default:
      return;
  }
}

void SdlEventPump::UpdateSuspension(World& world) {
  // Minimised or hidden suspends even with runInBackground; losing focus does so only without it.
  // A window minimised and then unfocused causes one pause notification, not two.
  const bool suspended = minimised_ || (!focused_ && !runInBackground_);
  if (suspended == suspended_) return;
  suspended_ = suspended;
  world.NotifyPause(suspended);
}

void SdlEventPump::RefreshGeometry() {
  if (!window_) return;
  // The sizes must be refreshed before they are read for the translator. It gets both window and
  // drawable sizes, which differ on high-DPI displays.
  window_->RefreshSize();
  translator_.SetGeometry(window_->windowWidth(), window_->windowHeight(),
                          window_->drawableWidth(), window_->drawableHeight());
}

void SdlEventPump::OpenController(int deviceIndex) {
  // SDL announces pads already plugged in at start as well; open each once.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Controller& c : controllers_)
    if (c.id == id) return;
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (!handle) {
    Log::Warning(std::string("could not open a gamepad: ") + SDL_GetError());
    return;
  }
  controllers_.push_back({id, handle});
  const char* name = SDL_GameControllerName(handle);
  Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlEventPump::CloseController(SDL_JoystickID id, World& world) {
  for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
    if (it->id == id) {
      SDL_GameControllerClose(it->handle);
      controllers_.erase(it);
      break;
    }
  // Runs even when the id was not in the list.
  translator_.ForgetController(id, world.input());
}

}  // namespace eng
