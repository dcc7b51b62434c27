#pragma once
// What one run of zs_stage_bench measured, and the one JSON line it prints.
#include <string>

namespace stage_bench {

struct Figures {
  int zombies = 0;
  int frames = 0;
  bool raw = false;
  // Per-frame averages over the measured frames, in milliseconds.
  double msPerFrame = 0;
  double physicsMs = 0;
  double navigationMs = 0;
  double gameMs = 0;  // the rest of the frame
  double allocsPerFrame = 0;
  // Mean distance of the zombies left from the character after the last
  // frame: the two runs chase alike when it is alike.
  double meanDistance = 0;
  int kills = -1;  // zombies killed in the measured frames; -1 where nobody shoots
};

std::string ToJsonLine(const Figures& f);

}  // namespace stage_bench
