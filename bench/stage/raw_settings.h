#pragma once
// The numbers the raw run drives Bullet and DetourCrowd with, read from the
// bench's own content files (BenchMaps/), so they are the ones the game's run
// plays with: the nav mesh settings, and the movement values the two zombie
// variants write out.
#include <string>

namespace stage_bench {

struct RawNavSettings {
  float agentRadius = 0, agentHeight = 0, maxClimb = 0, maxSlope = 0;
  float cellSize = 0, cellHeight = 0, minRegionArea = 0;
  float maxAgentRadius = 0;  // sizes the crowd's neighbour grid
  float maxAgents = 0;       // the crowd's room, which its update walks whole
};

struct RawZombieSettings {
  float agentSpeed = 0, agentRadius = 0, agentHeight = 0;
  float bodySpeed = 0, bodyMass = 0;
  float agentCapsuleRadius = 0, agentCapsuleHeight = 0;  // end to end
  float bodyCapsuleRadius = 0, bodyCapsuleHeight = 0;
};

// False, with `error` naming the file and the value, when one is missing or
// not a number.
bool LoadRawSettings(const std::string& resourcesDir, RawNavSettings& nav, RawZombieSettings& zombies,
                     std::string& error);

}  // namespace stage_bench
