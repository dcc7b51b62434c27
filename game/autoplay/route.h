#pragma once
// Route: the corners of a walk on the ground from one point to another, for
// the built-in player. Planned on the navigation mesh under the points; where
// no mesh answers, the straight line.
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_path.h"

namespace game {

// Fills `route.corners` with the points to walk through, start first (its
// buffer is reused, so planning again allocates nothing once warmed up).
// False when no mesh answered and the route is the straight line.
bool PlanRoute(eng::Vec3 from, eng::Vec3 to, eng::NavMeshPath& route);

// The character can walk from `from` to `to`: the point is on the mesh
// under `from`. Everywhere where no mesh lies under `from`.
bool Walkable(eng::Vec3 from, eng::Vec3 to);

}  // namespace game
