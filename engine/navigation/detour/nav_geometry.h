#pragma once
// What a nav mesh is built from, in world units and free of any library type:
// triangles to stand on or to block, and the footprints of obstacles, which
// are cut out of whatever lies under or on them after rasterisation (so a
// block's top is never walkable and the ground under it is carved away).
#include <array>
#include <cstdint>
#include <vector>

namespace eng::detour {

struct NavFootprint {
  std::array<float, 3 * 8> points{};  // convex outline in xz (y unused), anticlockwise or not
  int count = 0;
  float minY = 0, maxY = 0;
};

struct NavGeometry {
  std::vector<float> vertices;     // x, y, z per vertex
  std::vector<int32_t> triangles;  // three vertex indices each
  std::vector<uint8_t> walkable;   // one per triangle: 1 to stand on, 0 solid only
  std::vector<NavFootprint> footprints;

  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  void Clear() {
    vertices.clear();
    triangles.clear();
    walkable.clear();
    footprints.clear();
  }
};

// How the mesh is cut, in world units and degrees.
struct NavBuildConfig {
  float cellSize = 0.2f, cellHeight = 0.02f;
  float agentRadius = 0.4f, agentHeight = 2, maxClimb = 0.4f, maxSlope = 45;
  float minRegionArea = 1;  // islands smaller than this (square units) are dropped
  float maxEdgeLength = 12;
  float maxSimplificationError = 1.3f;
};

}  // namespace eng::detour
