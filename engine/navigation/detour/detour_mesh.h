#pragma once
// DetourMesh: one built nav mesh (a single Detour tile), immutable once made,
// shared by every copy of the map it was built for. Only detour/ sees the
// library's types; the rest of the engine holds this by pointer.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/navigation/detour/nav_geometry.h"

class dtNavMesh;

namespace eng::detour {

class DetourMesh {
 public:
  ~DetourMesh();
  DetourMesh(const DetourMesh&) = delete;
  DetourMesh& operator=(const DetourMesh&) = delete;

  // Null with `error` set when nothing walkable comes out of `geometry`.
  static std::shared_ptr<const DetourMesh> Build(const NavGeometry& geometry,
                                                 const NavBuildConfig& config, std::string& error);

  dtNavMesh* mesh() const { return mesh_; }
  int polygonCount() const { return polygons_; }
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }
  // The polygons' outlines as pairs of points, for debug drawing.
  const std::vector<Vec3>& edges() const { return edges_; }

 private:
  DetourMesh() = default;
  void CollectEdges();

  dtNavMesh* mesh_ = nullptr;
  int polygons_ = 0;
  Vec3 boundsMin_{}, boundsMax_{};
  std::vector<Vec3> edges_;
};

}  // namespace eng::detour
