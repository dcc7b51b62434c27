#pragma once
// The desktop frame loop: events, one World tick with the real frame time,
// the app's drawing, the swap. While the run is suspended (window minimised,
// or unfocused without runInBackground) it does not tick and sleeps in the
// event wait, using no CPU, until the window comes back.
//
// It ends when the World asks to quit, after `frames` frames, on the close
// button or on SIGINT/SIGTERM, and then notifies quit exactly once (so the
// save runs) before returning 0.
#include <functional>

namespace eng {

class SdlWindow;
class World;

struct LoopOptions {
  bool runInBackground = false;  // keep ticking while unfocused
  int frames = 0;                // stop after this many ticks; 0 runs until quit
  float maxFrameTime = 1.0f / 3.0f;  // seconds; a stall never becomes a huge step
  // Seconds of game time per tick when > 0, whatever the clock says, so that
  // frame N shows the same scene however fast frames are made; 0 follows the clock.
  float fixedStep = 0;
  // Called right before each tick, after the events were read: a driver that
  // replaces the input read from the window does it here.
  std::function<void()> beforeTick;
  // Told when the run is suspended and when it wakes (e.g. to pause sound).
  std::function<void(bool suspended)> onSuspend;
};

int RunDesktopLoop(World& world, SdlWindow& window, const LoopOptions& options,
                   std::function<void(int width, int height)> renderFrame);

}  // namespace eng
