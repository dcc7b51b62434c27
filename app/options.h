#pragma once
// The command line of zombie-sweep.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::optional<int> frames;
  std::optional<int> stages;  // quit (and save) once this many stages have ended
  uint64_t seed = 0;
  int width = 540, height = 960;
  bool fullscreen = false;
  bool runInBackground = false;
  std::string dataDir;  // empty: the default data folder
  std::string assetsDir;
  std::optional<int> level;
  std::string traceEvents;
  std::string recordInput;
  std::string replayInput;
  std::optional<int> dumpFrame;
  std::string dumpFile;
  std::string screenshot;
  std::string audioOut;  // headless: the mixed sound of the run as a WAV
  // A benchmark of the window's (or page's) frames: each frame is a fixed
  // 1/60 s of game time, nothing waits for vsync, every frame's drawing is
  // waited for, and its milliseconds go to this file, one line a frame.
  std::string frameTimes;
  bool autoplay = false;   // the built-in player steers the finger
  bool novice = false;     // --autoplay novice: a newcomer rather than the skilled player
  bool debugDraw = false;  // collider outlines and other debug lines over the scene
  std::string viewMap;
  float viewYaw = 0;  // degrees the viewer's camera is turned about y
  // NAME=VALUE animator parameters the viewer sets on what it shows.
  std::vector<std::pair<std::string, std::string>> poseParams;
  std::string language;
  bool printSave = false;  // print the saved progress as JSON and quit
  bool help = false;
};

// Parses argv; on a bad flag or value returns nullopt and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace app
