/*
 * Turns the command line into a StageOptions, stopping at the first bad argument with a one-line
 * error. ParseOptions walks the flags and hands each value to ReadNumber, which checks syntax and
 * range together. Two local booleans record whether the required counts were given, and are tested
 * after the walk.
 */
#include "bench/stage/stage_options.h"

#include <charconv>
#include <string_view>

namespace stage_bench {
namespace {

template <class T>
bool ReadNumber(std::string_view flag, const char* text, T low, T high, T& out, std::string& error) {
  const std::string_view s(text);
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The end check refuses trailing text: "12x" parses as 12 but stops at the x. Empty text, a
  // leading plus and overflow fail through ec.
  if (ec != std::errc() || end != s.data() + s.size() || value < low || value > high) {
    error = std::string(flag) + ": expected a whole number from " + std::to_string(low) + " to " +
            std::to_string(high) + ", got '" + std::string(s) + "'";
    return false;
  }
  out = value;
  return true;
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, StageOptions& options, std::string& error) {
  options = {};
  bool zombies = false, frames = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag(argv[i]);
    if (flag == "--raw" || flag == "--unarmed") {
      (flag == "--raw" ? options.raw : options.unarmed) = true;
      continue;
    }
    if (flag != "--zombies" && flag != "--frames" && flag != "--warmup" && flag != "--seed") {
      error = "unknown flag '" + std::string(flag) + "' (flags: --zombies N --frames F [--warmup W] [--raw] [--unarmed] [--seed S])";
      return false;
    }
    if (i + 1 >= argc) {
      error = std::string(flag) + ": missing its value";
      return false;
    }
    const char* value = argv[++i];
    bool ok = true;
    // A repeated flag overwrites its earlier value. The seed's type is spelled out because 0 and
    // UINT64_MAX would deduce different ones.
    if (flag == "--zombies") ok = zombies = ReadNumber(flag, value, 1, 8000, options.zombies, error);
    else if (flag == "--frames") ok = frames = ReadNumber(flag, value, 1, 1000000, options.frames, error);
    else if (flag == "--warmup") ok = ReadNumber(flag, value, 0, 100000, options.warmup, error);
    else ok = ReadNumber<uint64_t>(flag, value, 0, UINT64_MAX, options.seed, error);
    if (!ok) return false;
  }
  if (!zombies || !frames) {
    // With both absent, only --zombies is named.
    error = std::string(!zombies ? "--zombies" : "--frames") + ": required";
    return false;
  }
  return true;
}

}  // namespace stage_bench
