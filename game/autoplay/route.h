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

// `direction` (flat, unit) turned by the smallest angle, trying either side in
// turn, that leaves the point `lookAhead` units that way on the mesh: a
// character steered away from a zombie slides along a wall instead of
// pressing into it. Unchanged where no mesh lies under `from`, or when every
// way is closed.
eng::Vec3 OpenDirection(eng::Vec3 from, eng::Vec3 direction, float lookAhead);

}  // namespace game
