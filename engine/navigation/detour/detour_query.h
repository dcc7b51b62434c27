#pragma once
// DetourQuery: the point and path queries of one nav mesh. Its buffers are
// made once, so a query allocates nothing but what the caller's corner list
// needs to grow.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_path.h"

namespace eng::detour {

class DetourMesh;

enum class PathResult : uint8_t { Complete, Partial, Invalid };

class DetourQuery {
 public:
  explicit DetourQuery(std::shared_ptr<const DetourMesh> mesh);
  ~DetourQuery();
  DetourQuery(const DetourQuery&) = delete;
  DetourQuery& operator=(const DetourQuery&) = delete;

  bool ok() const;
  const DetourMesh& mesh() const { return *mesh_; }

  // The point of the mesh nearest `p` inside the box of `halfExtents` around
  // it; false when no polygon reaches into the box.
  bool FindNearest(Vec3 p, Vec3 halfExtents, Vec3& nearest) const;
  // Corners of the straight path, start to end. Partial when the search
  // ended on another polygon than the goal's (it cannot be reached); the
  // corners then end at the reachable point nearest the goal. Invalid (no
  // corners) when either end is outside `halfExtents` of the mesh.
  // `fromPolygon`, when not 0, is the polygon `from` is known to lie on (an
  // agent's, from its crowd), which saves looking it up.
  // The path's corners, corridor and goal polygon go to `path` (its status
  // is left to the caller).
  PathResult FindPath(Vec3 from, Vec3 to, Vec3 halfExtents, NavMeshPath& path,
                      uint64_t fromPolygon = 0) const;
  // The polygon nearest `p` within `halfExtents`, 0 when none. The last
  // point asked about (here or as a path's goal) is remembered: a crowd
  // asks about one point, its target, by the thousand each frame.
  uint64_t PolygonOf(Vec3 p, Vec3 halfExtents) const;

 private:
  struct Impl;
  std::shared_ptr<const DetourMesh> mesh_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::detour
