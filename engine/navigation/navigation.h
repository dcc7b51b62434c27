#pragma once
// Queries on the nav meshes of the current World, for code that has no agent
// (a built-in player, spawners). A point is on a mesh when the mesh reaches
// into the box of its settings' queryExtents around it.
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_path.h"

namespace eng::Navigation {

// A path from `from` to `to` on the mesh under `from`. False (and
// PathInvalid) when either end is off that mesh; PathPartial when the goal's
// polygon cannot be reached. Meshes waiting to be built are built first.
bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path);
// The nearest point of any mesh within `maxDistance` of `p`.
bool SamplePosition(Vec3 p, float maxDistance, Vec3& onMesh);

}  // namespace eng::Navigation
