#include "engine/platform/sdl/sdl_haptics.h"

#include <SDL.h>

#include "engine/core/world_api.h"
#include "engine/services/haptics.h"

namespace eng {

bool RumbleFirstController() {
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Only pads the pump opened have a handle; lookup by instance id opens nothing.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (pad && SDL_GameControllerRumble(pad, kRumbleLowMotor, kRumbleHighMotor, kRumbleMs) == 0)
      return true;
  }
  return false;
}

void InstallSdlHaptics(World& world) {
  world.Service<Haptics>().SetBackend([] { RumbleFirstController(); });
}

}  // namespace eng
