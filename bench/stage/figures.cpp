/*
 * Formats one run's figures as a JSON object without a trailing newline: fixed keys first, then
 * the optional ones, then the closing brace.
 */
#include "bench/stage/figures.h"

#include <cstdio>

namespace stage_bench {

std::string ToJsonLine(const Figures& f) {
  char line[512];
  int n = std::snprintf(line, sizeof line,
                        "{\"zombies\":%d,\"frames\":%d,\"ms_per_frame\":%.4f,\"physics_ms\":%.4f,"
                        "\"navigation_ms\":%.4f,\"game_ms\":%.4f,\"allocs_per_frame\":%.3f,\"mean_distance\":%.2f",
                        f.zombies, f.frames, f.msPerFrame, f.physicsMs, f.navigationMs, f.gameMs,
                        f.allocsPerFrame, f.meanDistance);
  std::string out(line, static_cast<size_t>(n));
  // Zero kills still prints as "kills":0; a negative count drops the key.
  if (f.kills >= 0) out += ",\"kills\":" + std::to_string(f.kills);
  // Left out when false, so a missing key means false.
  if (f.raw) out += ",\"raw\":true";
  out += "}";
  return out;
}

}  // namespace stage_bench
