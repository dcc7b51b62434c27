#pragma once
// How the loop runs: headless (fixed 1/60 s frames, no window, optional
// offscreen screenshot) or in a window. Both tick the same World.
#include <csignal>
#include <memory>
#include <string>

#include "app/options.h"

namespace eng {
class World;
}
namespace game {
class AutoPlayer;
struct GameSetup;
}

namespace app {

struct RunContext {
  eng::World& world;
  const Options& options;
  volatile std::sig_atomic_t* stop;
  game::AutoPlayer* autoplay = nullptr;  // --autoplay: it owns the finger
  bool dumped = false;      // the --dump-world frame came
  bool dumpFailed = false;  // and its file could not be written (said in an error line)
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Runs frames until --frames, a quit or a signal. Returns the exit status.
  virtual int Run(RunContext& ctx) = 0;
  // After the game saved: screenshot and the like.
  virtual int Finish(RunContext& ctx) = 0;
};

std::unique_ptr<FrontEnd> CreateFrontEnd(RunContext& ctx, std::string& error);
std::unique_ptr<FrontEnd> CreateHeadlessFrontEnd();
std::unique_ptr<FrontEnd> CreateWindowFrontEnd(RunContext& ctx, std::string& error);

// Game time of one frame under --frame-times, as a headless frame is.
inline constexpr float kTimedFrameStep = 1.0f / 60.0f;

// Renders the current frame offscreen into --screenshot. Exit status.
int TakeScreenshot(RunContext& ctx);

// Called before each frame by every front end: with --autoplay, the built-in
// player's finger replaces whatever the backend read (the real mouse too).
void BeforeFrame(RunContext& ctx);

// Called after each frame by every front end: the --dump-world snapshot.
void AfterFrame(RunContext& ctx);

int RunMapViewer(RunContext& ctx, const game::GameSetup& setup);

}  // namespace app
