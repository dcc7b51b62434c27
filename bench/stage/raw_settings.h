#pragma once
// The numbers the raw run drives Bullet and DetourCrowd with, read from the
// bench's own content files (BenchMaps/), so they are the ones the game's run
// plays with: the nav mesh settings, and the movement values the two zombie
// variants write out.
#include <array>
#include <cstdint>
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
  // The size the game gives a zombie of full life (its entity's scale, which
  // its capsule follows; the agent's own radius does not), and the squared
  // distance from the character's feet within which it stops steering.
  float agentScale = 1, bodyScale = 1;
  float agentReach2 = 0, bodyReach2 = 0;
};

// The game's layer table (Data/Layers.json): the layers of the character
// and the zombies, and which layer pairs collide (bit M of masks[L] set:
// layers L and M meet), so the raw run filters its pairs as the game does.
struct RawLayers {
  int player = 0, enemy = 0;
  std::array<uint32_t, 32> masks{};
};

// False, with `error` naming the file and the value, when one is missing or
// not a number.
bool LoadRawSettings(const std::string& resourcesDir, RawNavSettings& nav, RawZombieSettings& zombies,
                     RawLayers& layers, std::string& error);

}  // namespace stage_bench
