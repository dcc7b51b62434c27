/*
 * Turns the command line into an Options value, or into nothing plus an error message.
 * ParseOptions first walks the arguments from left to right, checking each value on its own, and
 * then checks the combinations, so the order of the flags doesn't matter to those later checks.
 * The last checks compare the files the run would write with the replay and the save. They belong
 * here because main opens its outputs only after parsing, when a clash could no longer be refused
 * without damage.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/math/number_format.h"

#include "engine/platform/preference_store.h"
#include "game/progress/game_progress.h"

namespace app {
namespace {

// Reads the whole text as one number. from_chars stops at the first character it can't use, so
// reaching the end is required as well: "12x" parses 12 but is refused. Empty text and a number
// too large for T fail too. On failure an integer `out` may already have changed (to 12 in that
// example), so callers must go by the result and not by the value.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_same_v<T, float>) {
    const std::optional<float> value = eng::ParseFloat(text);
    if (value) out = *value;
    return value.has_value();
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
  }
}

// A whole number of at least `min` for `flag`, or an error saying so.
bool Whole(std::string_view flag, std::string_view text, int min, int& out, std::string& error) {
  // The parse is tested first, so `out` is compared with `min` only when it holds the number from
  // the text.
  if (ParseNumber(text, out) && out >= min) return true;
  error = std::string(flag) + " takes a whole number >= " + std::to_string(min) + ", not \"" +
          std::string(text) + "\"";
  return false;
}

// The same within min..max.
bool Whole(std::string_view flag, std::string_view text, int min, int max, int& out,
           std::string& error) {
  if (ParseNumber(text, out) && out >= min && out <= max) return true;
  error = std::string(flag) + " takes a whole number " + std::to_string(min) + ".." +
          std::to_string(max) + ", not \"" + std::string(text) + "\"";
  return false;
}

// Equal spellings are matched before the disk is asked, because equivalent() can't match a file
// that doesn't exist yet. The error_code form keeps a missing file from throwing.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);  // false (with ec) when either is missing
}

}  // namespace

// main prints this to stdout for --help, and to stderr below the error when the options can't be
// parsed.
const char* UsageText() {
  return "usage: zombie-sweep [options]\n"
         "  --headless              no window and no sound card\n"
         "  --frames N              quit (and save) after N frames\n"
         "  --stages N              quit (and save) once N stages have ended (N >= 1)\n"
         "  --seed N                seed of the random generator\n"
         "  --size WxH              window size in pixels (default 540x960)\n"
         "  --fullscreen            start in full screen (F11 toggles)\n"
         "  --run-in-background     keep running while the window is unfocused\n"
         "  --data-dir DIR          where the save and analytics live\n"
         "  --assets DIR            the content folder (default: the built-in one)\n"
         "  --level N               play level N (1..1000000); without --data-dir the save\n"
         "                          is read but not written\n"
         "  --language NAME         the language of the texts: English or Spanish\n"
         "  --trace-events FILE     write every bus event as a JSON line\n"
         "  --record-input FILE     write the finger of every frame as JSON lines\n"
         "  --replay-input FILE     play a recorded finger back\n"
         "  --autoplay [KIND]       a built-in player plays (through the same finger):\n"
         "                          skilled (the default) or novice\n"
         "  --dump-world FRAME:FILE write the active entities at that frame (>= 1) as JSON\n"
         "  --screenshot FILE       render the last frame into a PNG\n"
         "  --audio-out FILE        with --headless: write the mixed sound as a 48 kHz WAV\n"
         "  --frame-times FILE      benchmark the window: fixed 1/60 s frames, no vsync, each\n"
         "                          frame's tick and finished drawing in ms, one line a frame\n"
         "  --debug-draw            draw colliders (triggers in yellow) and debug lines\n"
         "  --view-map NAME         look round a map (e.g. InitialMaps/Map1) or any template\n"
         "  --view-yaw DEG          turn the viewer's camera about the vertical (180: from the front)\n"
         "  --pose-param NAME=VALUE set an animator parameter of the viewed template (repeatable)\n"
         "  --print-save            print the save of the data folder as JSON and quit\n"
         "  --help                  this text\n";
}

// The first problem ends the parse with `error` set, so a caller never gets a half-filled Options.
// A flag given twice overwrites its earlier value, except --pose-param, which adds to a list.
// --help and --print-save are only noted here; main acts on them afterwards, so a bad option
// elsewhere on the line still wins over them.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    // Takes the next argument as the flag's value. It captures `i` by reference and moves it on,
    // so the loop doesn't read the value again as a flag. A leading dash is accepted, which lets
    // "--view-yaw -90" work.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(flag) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--fullscreen") {
      o.fullscreen = true;
    } else if (flag == "--autoplay") {
      o.autoplay = true;
      // The kind is optional: a word that is no flag names it.
      if (i + 1 < argc && argv[i + 1][0] != '-') {
        // "--autoplay novice" consumes both words, while in "--autoplay --headless" the second
        // starts with a dash and is left for the next turn of the loop.
        const std::string_view kind = argv[++i];
        if (kind != "skilled" && kind != "novice") {
          error = "--autoplay takes skilled or novice, not \"" + std::string(kind) + "\"";
          return std::nullopt;
        }
        o.novice = kind == "novice";
      }
    } else if (flag == "--debug-draw") {
      o.debugDraw = true;
    } else if (flag == "--run-in-background") {
      o.runInBackground = true;
    } else if (flag == "--print-save") {
      o.printSave = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--frames") {
      int n = 0;
      // Zero is allowed: the headless loop compares the frame count with it before ticking, so
      // such a run ends without playing a frame.
      if (!value(v) || !Whole(flag, v, 0, n, error)) return std::nullopt;
      o.frames = n;
    } else if (flag == "--stages") {
      int n = 0;
      // The minimum is 1 because EventTrace takes 0 to mean that it never quits.
      if (!value(v) || !Whole(flag, v, 1, n, error)) return std::nullopt;
      o.stages = n;
    } else if (flag == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.seed)) {
        error = "--seed takes a whole number >= 0, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
    } else if (flag == "--size") {
      if (!value(v)) return std::nullopt;
      size_t x = v.find('x');
      int w = 0, h = 0;
      // Split at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2",
      // which isn't a whole number and is refused. The lower bound also keeps the height above
      // zero for the map viewer, which divides by it.
      if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) ||
          !ParseNumber(v.substr(x + 1), h) || w < 100 || h < 100 || w > 16384 || h > 16384) {
        error = "--size takes WxH with each side 100..16384, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (flag == "--level") {
      int n = 0;
      if (!value(v) || !Whole(flag, v, 1, game::GameProgress::kMaxLevel, n, error)) return std::nullopt;
      o.level = n;
    } else if (flag == "--dump-world") {
      if (!value(v)) return std::nullopt;
      // Only the first colon separates, so the file name may contain others: "120:out:a.json"
      // means frame 120 and the file "out:a.json".
      size_t colon = v.find(':');
      int frame = 0;
      // Frames are counted from 1: the first frame of a run is frame 1.
      if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), frame) ||
          frame < 1 || colon + 1 >= v.size()) {
        error = "--dump-world takes FRAME:FILE with FRAME >= 1, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      o.dumpFrame = frame;
      o.dumpFile = std::string(v.substr(colon + 1));
    } else if (flag == "--view-yaw") {
      if (!value(v)) return std::nullopt;
      // The range test is written as a negation so that a NaN, for which every comparison is
      // false, would be refused too.
      if (!ParseNumber(v, o.viewYaw) || !(o.viewYaw >= -360 && o.viewYaw <= 360)) {
        error = "--view-yaw takes degrees -360..360, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
    } else if (flag == "--pose-param") {
      if (!value(v)) return std::nullopt;
      const size_t eq = v.find('=');
      // Split at the first '=', with neither side empty: "Mode=a=b" gives the name "Mode" and the
      // value "a=b". Only the shape is checked here; whether the value suits the parameter is
      // decided in the map viewer, once the animator's parameter type is known.
      if (eq == 0 || eq == std::string_view::npos || eq + 1 >= v.size()) {
        error = "--pose-param takes NAME=VALUE, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      o.poseParams.emplace_back(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
    } else if (flag == "--data-dir" || flag == "--assets" || flag == "--trace-events" ||
               flag == "--record-input" || flag == "--replay-input" || flag == "--screenshot" ||
               flag == "--view-map" || flag == "--language" || flag == "--audio-out" ||
               flag == "--frame-times") {
      if (!value(v)) return std::nullopt;
      // An empty string in Options stands for a flag that wasn't given, so an empty value would
      // otherwise be silently ignored.
      if (v.empty()) {
        error = std::string(flag) + " needs a non-empty value";
        return std::nullopt;
      }
      std::string s(v);
      // The chain ends with --language, which is recognised only by being the one flag left. A
      // flag added to the condition above needs its own branch before that point, or its value
      // would be checked as a language. The two names must match exactly, including case.
      if (flag == "--data-dir") o.dataDir = s;
      else if (flag == "--assets") o.assetsDir = s;
      else if (flag == "--trace-events") o.traceEvents = s;
      else if (flag == "--record-input") o.recordInput = s;
      else if (flag == "--replay-input") o.replayInput = s;
      else if (flag == "--screenshot") o.screenshot = s;
      else if (flag == "--view-map") o.viewMap = s;
      else if (flag == "--audio-out") o.audioOut = s;
      else if (flag == "--frame-times") o.frameTimes = s;
      else if (s == "English" || s == "Spanish") o.language = s;
      else {
        error = "--language takes English or Spanish, not \"" + s + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown option \"" + std::string(flag) + "\"";
      return std::nullopt;
    }
  }
  // Both would own the finger: the replay would silently win over the player.
  if (o.autoplay && !o.replayInput.empty()) {
    error = "--autoplay and --replay-input " + o.replayInput +
            " both drive the finger; give one of them";
    return std::nullopt;
  }
  // A window's sound goes to the sound card as it is mixed, in real time;
  // the recording follows the headless run's fixed clock.
  if (!o.audioOut.empty() && !o.headless) {
    error = "--audio-out " + o.audioOut + " records a headless run; add --headless";
    return std::nullopt;
  }
  if (!o.audioOut.empty() && !o.viewMap.empty()) {
    error = "--audio-out " + o.audioOut + " records the game; the map viewer (--view-map " +
            o.viewMap + ") plays no sound";
    return std::nullopt;
  }
  // Headless frames draw nothing, so there would be nothing to time.
  if (!o.frameTimes.empty() && o.headless) {
    error = "--frame-times " + o.frameTimes + " times the window's drawing; drop --headless";
    return std::nullopt;
  }
  if (o.autoplay && !o.viewMap.empty()) {
    error = "--autoplay plays the game; the map viewer (--view-map " + o.viewMap + ") has no game to play";
    return std::nullopt;
  }
  // Every file the run may write.
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--record-input", &o.recordInput},
      {"--trace-events", &o.traceEvents},
      {"--dump-world", &o.dumpFile},
      {"--screenshot", &o.screenshot},
      {"--audio-out", &o.audioOut},
      {"--frame-times", &o.frameTimes}};
  // A file the run writes must not be the replay it reads: opening it would
  // truncate the replay. Compared as files, so another spelling of the path,
  // a symbolic link or a hard link is caught too.
  if (!o.replayInput.empty()) {
    for (const auto& [name, path] : outputs) {
      // An empty path is an output that wasn't asked for.
      if (path->empty() || !SameFile(*path, o.replayInput)) continue;
      error = std::string(name) + " " + *path + " is the file of --replay-input " +
              o.replayInput + "; writing it would destroy the replay";
      return std::nullopt;
    }
  }
  // Nor may it be a file of the save it plays with: a trace or a recording
  // opened over prefs.json would truncate the progress at start-up, and a
  // screenshot would land over it after the last save. The save's folder is
  // the one the run uses, even when a trial run (--level) writes nothing.
  const std::filesystem::path dataDir = o.dataDir.empty() ? eng::PreferenceStore::DefaultDataDir()
                                                          : std::filesystem::path(o.dataDir);
  // Unlike the replay check, this one runs whether or not a replay was given, and it covers the
  // default data folder as well as one named by --data-dir.
  for (const auto& [name, path] : outputs) {
    if (path->empty() || !eng::PreferenceStore::IsStoreFile(dataDir, *path)) continue;
    error = std::string(name) + " " + *path + " is a file of the save in " + dataDir.string() +
            "; writing it would destroy the save";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
