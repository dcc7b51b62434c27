#pragma once
// The raw twin of the game's stage: the same map boxes, the same zombies at
// the same places and the same route, run through Bullet and DetourCrowd
// directly, with nothing of the game or the engine in between. Agents are
// kinematic capsules placed where the crowd put them; bodies are dynamic
// capsules whose velocity is set towards the character every step; the
// character is a dynamic capsule kept on its route. What the game's frame
// costs beyond this is what the game and the engine add.
#include <string>

#include "bench/stage/figures.h"
#include "bench/stage/stage_layout.h"
#include "bench/stage/stage_options.h"

namespace stage_bench {

// Navigation settings read from the navigation data asset when there is one
// (the same numbers the game's mesh is built with), else these defaults.
struct RawNavSettings {
  float agentRadius = 0.5f, agentHeight = 2, maxClimb = 0.4f, maxSlope = 45;
  float cellSize = 0.3f, cellHeight = 0.2f;
};

// The zombies' movement as the game's templates configure it.
struct RawZombieSettings {
  float agentSpeed = 3.5f, agentAcceleration = 8, agentRadius = 0.5f, agentHeight = 2;
  float bodySpeed = 3.5f, bodyMass = 1;
  float capsuleRadius = 0.4f, capsuleHeight = 2.4f;  // end to end
};

bool RunRaw(const StageOptions& options, const StageLayout& layout, const RawNavSettings& nav,
            const RawZombieSettings& zombies, Figures& figures, std::string& error);

}  // namespace stage_bench
