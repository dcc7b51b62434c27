#pragma once
// NavMeshSettings: how a map's nav mesh is cut and its crowd sized, as a data
// asset ({"type": "NavMeshSettings", ...}). Layers are named, not numbered:
// the names are looked up in the World's layer table when a mesh is built.
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/math/vector.h"

namespace eng {

template <class T>
class Fields;

class NavMeshSettings final : public DataAsset {
 public:
  float agentRadius = 0.4f;  // clearance kept from walls and edges, world units
  float agentHeight = 2;     // headroom an agent needs
  float maxClimb = 0.4f;     // highest step walked up or down
  float maxSlope = 45;       // steepest walkable slope, degrees
  float cellSize = 0.2f;     // rasterisation in xz; about half the agent radius
  float cellHeight = 0.02f;  // rasterisation in y; the mesh lies up to this above the ground
  float minRegionArea = 1;   // walkable islands smaller than this (square units) are dropped
  std::vector<std::string> walkable{"Ground"};  // layers whose colliders are stood on
  std::vector<std::string> obstacles{
      "Obstacle"};             // layers whose colliders block and are never stood on
  int32_t maxAgents = 512;     // agents one map's crowd can move
  float maxAgentRadius = 1;    // usual largest agent radius: sizes the crowd's neighbour grid
  Vec3 queryExtents{1, 2, 1};  // half size of the box searched around a point for the mesh

  static void Reflect(Fields<NavMeshSettings>& f);
  // The values used by a surface without settings.
  static const NavMeshSettings& Defaults();
};

}  // namespace eng
