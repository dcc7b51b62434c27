#pragma once
// NavMeshSurface: put on a map's root, it gives the map a nav mesh built from
// the static solid colliders of its hierarchy (see navigation_world.h): at
// its Start, or earlier at the first query or agent that needs a mesh. A copy
// of the same map reuses the mesh built before.
#include <memory>

#include "engine/core/component.h"
#include "engine/navigation/nav_mesh_settings.h"

namespace eng {

template <class T>
class Fields;

class NavMeshSurface final : public Component {
  ENG_COMPONENT(NavMeshSurface)

 public:
  std::shared_ptr<NavMeshSettings>
      settings;  // "@Data/Navigation"; null: NavMeshSettings::Defaults()

  static void Reflect(Fields<NavMeshSurface>& f);

  bool built() const { return built_; }                      // a mesh with a walkable area exists
  double lastBuildMilliseconds() const { return buildMs_; }  // of the last build or cache lookup
  bool fromCache() const { return fromCache_; }  // the mesh was built for an earlier copy
  int polygonCount() const { return polygons_; }
  const NavMeshSettings& settingsOrDefaults() const {
    return settings ? *settings : NavMeshSettings::Defaults();
  }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  int32_t handle_ = -1;  // slot in the navigation world; -1 while not in it
  bool built_ = false, fromCache_ = false;
  int polygons_ = 0;
  double buildMs_ = 0;
};

}  // namespace eng
