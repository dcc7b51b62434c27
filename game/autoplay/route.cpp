#include "game/autoplay/route.h"

#include "engine/navigation/navigation.h"

namespace game {

bool PlanRoute(eng::Vec3 from, eng::Vec3 to, eng::NavMeshPath& route) {
  // A partial path still leads as near the goal as the mesh allows.
  if (eng::Navigation::CalculatePath(from, to, route) && !route.corners.empty()) return true;
  route.corners.clear();
  route.corners.push_back(from);
  route.corners.push_back(to);
  return false;
}

namespace {

// The point is on the mesh, not just near it.
bool OnMesh(eng::Vec3 p) {
  eng::Vec3 onMesh;
  if (!eng::Navigation::SamplePosition(p, 1, onMesh)) return false;
  const float dx = onMesh.x - p.x, dz = onMesh.z - p.z;
  return dx * dx + dz * dz < 0.01f;
}

}  // namespace

bool Walkable(eng::Vec3 from, eng::Vec3 to) { return !OnMesh(from) || OnMesh(to); }

}  // namespace game
