#include "game/autoplay/route.h"

#include "engine/navigation/navigation.h"
#include "game/autoplay/steering.h"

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

eng::Vec3 OpenDirection(eng::Vec3 from, eng::Vec3 direction, float lookAhead) {
  if (direction == eng::Vec3{} || !OnMesh(from)) return direction;
  constexpr float kStep = 20;  // degrees between the ways tried
  for (float angle = 0; angle <= 180; angle += kStep) {
    for (float side : {1.0f, -1.0f}) {
      const eng::Vec3 d = TurnedAboutUp(direction, angle * side);
      if (OnMesh(from + d * lookAhead)) return d;
      if (angle == 0 || angle == 180) break;
    }
  }
  return direction;
}

}  // namespace game
