// What the browser builds leave out of the desktop program: the offscreen
// --screenshot (EGL) and the map viewer. Both say so instead of running.
#include "app/runners.h"
#include "engine/core/log.h"

namespace app {

int TakeScreenshot(RunContext& ctx) {
  eng::Log::Error("--screenshot " + ctx.options.screenshot +
                  ": the browser build takes no offscreen pictures; use the desktop build");
  return 1;
}

int RunMapViewer(RunContext& ctx, const game::GameSetup&) {
  eng::Log::Error("--view-map " + ctx.options.viewMap +
                  ": the browser build has no map viewer; use the desktop build");
  return 1;
}

}  // namespace app
