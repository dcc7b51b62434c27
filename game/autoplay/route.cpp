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

}  // namespace game
