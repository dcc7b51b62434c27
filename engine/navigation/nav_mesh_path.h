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

  void Clear() {
    status = NavMeshPathStatus::PathInvalid;
    corners.clear();
  }
};

}  // namespace eng
