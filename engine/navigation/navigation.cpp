/*
 * Passes path and point queries that have no agent to the current World's NavigationWorld; without
 * a current World they fail.
 */
#include "engine/navigation/navigation.h"

#include "engine/core/world_api.h"
#include "engine/navigation/navigation_world.h"

namespace eng::Navigation {

bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) {
  World* world = World::Current();
  if (!world) {
    // Drops what an earlier query left in the buffer.
    path.Clear();
    return false;
  }
  return NavigationWorld::Of(*world).CalculatePath(from, to, path);
}

bool SamplePosition(Vec3 p, float maxDistance, Vec3& onMesh) {
  World* world = World::Current();
  return world && NavigationWorld::Of(*world).SamplePosition(p, maxDistance, onMesh);
}

}  // namespace eng::Navigation
