/*
 * Binds the settings' fields to their data names, each numeric one with a range check, and
 * supplies the shared defaults for surfaces that name no settings.
 */
#include "engine/navigation/nav_mesh_settings.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"

namespace eng {

namespace {

bool AtLeastOne(int32_t v) { return v >= 1; }
// Zero is allowed on an axis; a NaN fails, as it compares false with everything.
bool NonNegativeBox(Vec3 v) { return v.x >= 0 && v.y >= 0 && v.z >= 0; }

}  // namespace

void NavMeshSettings::Reflect(Fields<NavMeshSettings>& f) {
  // Layer names carry no check here: they are looked up only when a mesh's geometry is collected,
  // and an unknown name makes that collection fail with an error.
  f.Field("agentRadius", &NavMeshSettings::agentRadius)
      .Check(NonNegative, "must be 0 or more")
      .Field("agentHeight", &NavMeshSettings::agentHeight)
      .Check(Positive, "must be above 0")
      .Field("maxClimb", &NavMeshSettings::maxClimb)
      .Check(NonNegative, "must be 0 or more")
      .Field("maxSlope", &NavMeshSettings::maxSlope)
      .Check(NonNegative, "must be 0 or more")
      .Field("cellSize", &NavMeshSettings::cellSize)
      .Check(Positive, "must be above 0")
      .Field("cellHeight", &NavMeshSettings::cellHeight)
      .Check(Positive, "must be above 0")
      .Field("minRegionArea", &NavMeshSettings::minRegionArea)
      .Check(NonNegative, "must be 0 or more")
      .Field("walkable", &NavMeshSettings::walkable)
      .Field("obstacles", &NavMeshSettings::obstacles)
      .Field("maxAgents", &NavMeshSettings::maxAgents)
      .Check(AtLeastOne, "must be 1 or more")
      .Field("maxAgentRadius", &NavMeshSettings::maxAgentRadius)
      .Check(Positive, "must be above 0")
      .Field("queryExtents", &NavMeshSettings::queryExtents)
      .Check(NonNegativeBox, "must be 0 or more on every axis");
}

const NavMeshSettings& NavMeshSettings::Defaults() {
  // Made at the first call and then shared by reference, hence const.
  static const NavMeshSettings defaults;
  return defaults;
}

ENG_REGISTER_ASSET(NavMeshSettings)

}  // namespace eng
