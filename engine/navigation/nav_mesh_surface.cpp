/*
 * Ties a map's surface to the navigation world: enabling registers it, Start has its mesh built,
 * and disabling takes it out again.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/world_api.h"
#include "engine/navigation/navigation_world.h"

namespace eng {

void NavMeshSurface::Reflect(Fields<NavMeshSurface>& f) {
  f.Field("settings", &NavMeshSurface::settings);
}

void NavMeshSurface::OnEnable() { NavigationWorld::Of(world()).Add(*this); }

void NavMeshSurface::Start() {
  // handle_ is -1 while the surface has no slot, and then nothing is built.
  if (NavigationWorld* nw = world().FindService<NavigationWorld>(); nw && handle_ >= 0)
    nw->Build(*this);
}

void NavMeshSurface::OnDisable() {
  if (NavigationWorld* nw = world().FindService<NavigationWorld>()) nw->Remove(*this);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::NavMeshSurface)
