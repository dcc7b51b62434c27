#pragma once
// The command line of zs_stage_bench:
//   --zombies N   zombies round the character (1..8000: the bench crowd takes 4096 agents), required
//   --frames F    measured frames of 0.02 s (1..1000000), required
//   --warmup W    frames played first and not measured (default 50)
//   --raw         Bullet and DetourCrowd alone, no game and no engine
//   --unarmed     the game's character never takes aim or fires: the game's
//                 run does the work the raw run does, which has no guns, and
//                 its horde is not thinned or pushed back by shots
//   --seed S      the random generator's seed (default 1)
#include <cstdint>
#include <string>

namespace stage_bench {

struct StageOptions {
  int zombies = 0;
  int frames = 0;
  int warmup = 50;
  bool raw = false;
  bool unarmed = false;
  uint64_t seed = 1;
};

// False, with one line in `error` naming the flag and what is wrong.
bool ParseOptions(int argc, const char* const* argv, StageOptions& options, std::string& error);

}  // namespace stage_bench
