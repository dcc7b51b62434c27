/*
 * Each pass pumps window events, then ticks the World, draws and swaps. The suspended state
 * returned by one pump is handed to the next, which decides whether that pump may sleep. Every way
 * out of the loop leads to the single quit notification at the end.
 */
#include "engine/platform/sdl/desktop_runner.h"

#include <algorithm>
#include <chrono>

#include "engine/core/world_api.h"
#include "engine/platform/sdl/quit_signal.h"
#include "engine/platform/sdl/sdl_events.h"
#include "engine/platform/sdl/sdl_window.h"

namespace eng {

int RunDesktopLoop(World& world, SdlWindow& window, const LoopOptions& options,
                   std::function<void(int width, int height)> renderFrame) {
  using Clock = std::chrono::steady_clock;
  InstallQuitSignalHandlers();
  SdlEventPump pump(&window, options.runInBackground);
  auto last = Clock::now();
  bool suspended = false;
  int ticks = 0;
  while (!world.quitRequested()) {
    const PumpResult result = pump.Pump(world, suspended);
    if (result.quit) break;
    if (result.suspended != suspended) {
      suspended = result.suspended;
      if (options.onSuspend) options.onSuspend(suspended);
      // The time spent away is not game time: the first frame back is short.
      if (!suspended) last = Clock::now();
    }
    // Going back to the top re-checks the World's quit request before the next blocking pump.
    if (suspended) continue;

    const auto now = Clock::now();
    const float elapsed = std::chrono::duration<float>(now - last).count();
    last = now;
    if (options.beforeTick) options.beforeTick();
    // With the default limit, a 2 s stall advances the game by only 1/3 s.
    world.Tick(options.fixedStep > 0 ? options.fixedStep
                                     : std::clamp(elapsed, 0.0f, options.maxFrameTime));
    // A tick that asks to quit is not drawn.
    if (world.quitRequested()) break;
    if (renderFrame) renderFrame(window.drawableWidth(), window.drawableHeight());
    window.SwapBuffers();
    if (options.frames > 0 && ++ticks >= options.frames) break;
  }
  world.NotifyQuit();
  return 0;
}

}  // namespace eng
