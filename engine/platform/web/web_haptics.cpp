/*
 * Lets the World's Haptics service pulse the device through navigator.vibrate; in a browser
 * without that function a pulse does nothing.
 */
#include "engine/platform/web/web_haptics.h"

#include <emscripten/emscripten.h>

#include "engine/core/world_api.h"
#include "engine/services/haptics.h"

namespace {

EM_JS(void, ZsVibrate, (int ms), {
  if (typeof navigator === "object" && navigator.vibrate) navigator.vibrate(ms);
});

}  // namespace

namespace eng {

void InstallWebHaptics(World& world) {
  world.Service<Haptics>().SetBackend([] { ZsVibrate(kVibrateMs); });
}

}  // namespace eng
