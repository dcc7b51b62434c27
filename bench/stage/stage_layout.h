#pragma once
// The stage both runs of zs_stage_bench play, so the game and the raw
// libraries meet the same world: the boxes of the bench map (read from its
// JSON file, not through the engine, so the raw run needs none of it), the
// character's start and route, and where each zombie starts.
//
// Zombies stand on a square grid between kInnerRadius and kOuterRadius units
// of the start, off the blocks, nearest first; the grid's spacing is the
// widest that still finds room for all of them. Even-numbered zombies walk on
// the navigation mesh, odd-numbered ones are physics bodies.
#include <string>
#include <vector>

namespace stage_bench {

struct Float3 {
  float x = 0, y = 0, z = 0;
};

struct Box {
  Float3 center;
  Float3 halfExtents;
  float yawDegrees = 0;  // about the up axis; the map turns its blocks no other way
  int layer = 0;
};

struct StageLayout {
  std::vector<Box> boxes;  // ground, walls and blocks, world space
  Float3 start;            // the character's start
  std::vector<Float3> zombies;
  float spacing = 0;       // of the zombies' grid
};

constexpr float kInnerRadius = 8;
constexpr float kOuterRadius = 60;

// The character walks a circle at kRouteSpeed, turning right from straight
// ahead (+z) at the start; the circle's centre is kRouteRadius to its right.
constexpr float kRouteSpeed = 5;
constexpr float kRouteRadius = 6;
Float3 RouteAt(const StageLayout& layout, float seconds);

// The world of the frames: one physics step of kFrameSeconds in each frame.
constexpr float kFrameSeconds = 0.02f;

// Reads the map file's boxes and places `zombies` on the grid. False, with
// `error` naming the file and what is wrong, for a file that does not read as
// a map or a count that does not fit in the ring.
bool LoadLayout(const std::string& mapFile, int zombies, StageLayout& layout, std::string& error);

inline bool IsAgent(size_t zombie) { return zombie % 2 == 0; }

}  // namespace stage_bench
