#pragma once
// NavMeshPath: the answer of a path query, a caller-owned buffer that the
// next query reuses (its corner list keeps its capacity).
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace eng {

enum class NavMeshPathStatus : uint8_t {
  PathComplete,  // the corners reach the goal
  PathPartial,   // the goal cannot be reached; the corners end as near it as the mesh allows
  PathInvalid,   // no path: an end is off every mesh
};

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vec3> corners;  // the straight path, start..end
  // What the path was found over, so its owner can tell whether it still
  // holds (NavMeshAgent::FindOnPath) instead of asking again: the mesh's
  // polygons it crosses (its corridor), start..end; for each corner, the
  // index in `polygons` of the polygon the path enters there; and the
  // polygon of the goal asked for.
  std::vector<uint64_t> polygons;
  std::vector<int32_t> cornerPolygons;
  uint64_t goalPolygon = 0;

  void Clear() {
    status = NavMeshPathStatus::PathInvalid;
    corners.clear();
    polygons.clear();
    cornerPolygons.clear();
    goalPolygon = 0;
  }
};

}  // namespace eng
