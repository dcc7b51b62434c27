#pragma once
// NavigationWorld: the navigation module of one World, made on first use
// through World::Service and ended with it. It owns the nav meshes, their
// queries and one crowd per NavMeshSurface, and promises:
//   - a surface's mesh is built from the enabled, static (no Rigidbody),
//     solid (not trigger) Box/Sphere/Capsule colliders of its hierarchy:
//     those on the settings' walkable layers are stood on, those on its
//     obstacle layers block and carve whatever is under them. A map without
//     walkable area logs one error naming it and gets no mesh;
//   - built meshes are kept by their geometry and settings, so a new copy of
//     the same map reuses the mesh (NavMeshSurface::fromCache);
//   - once per frame (FrameStage::Navigate, right after Update) each crowd
//     advances once by the scaled frame time, all its agents together, and
//     each agent's transform is set to its place; nothing moves while time
//     is stopped. Agents waiting off-mesh join when a mesh under them
//     appears;
//   - after warm-up the frame, SetVelocity and the queries allocate nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/navigation/detour/nav_geometry.h"
#include "engine/navigation/nav_mesh_path.h"

namespace eng {

class DebugDraw;
class NavMeshAgent;
class NavMeshSettings;
class NavMeshSurface;
class World;

namespace detour {
class DetourCrowd;
class DetourMesh;
class DetourQuery;
}  // namespace detour

class NavigationWorld {
 public:
  NavigationWorld();
  ~NavigationWorld();
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // The module of `world`, hooked into its frame on first use.
  static NavigationWorld& Of(World& world);

  // --- Surfaces ------------------------------------------------------------
  void Add(NavMeshSurface& s);
  void Remove(NavMeshSurface& s);
  // Builds (or finds in the cache) the mesh of `s` now if it has none yet.
  void Build(NavMeshSurface& s);
  // Builds every surface still waiting for its mesh.
  void BuildPending();

  // --- Agents (called by NavMeshAgent) --------------------------------------
  void Add(NavMeshAgent& a);
  void Remove(NavMeshAgent& a);
  void SetStopped(NavMeshAgent& a);
  Vec3 Velocity(const NavMeshAgent& a) const;
  void SetVelocity(NavMeshAgent& a, Vec3 v);
  bool SetDestination(NavMeshAgent& a, Vec3 target);
  bool CalculatePath(const NavMeshAgent& a, Vec3 target, NavMeshPath& path);
  int FindOnPath(const NavMeshAgent& a, const NavMeshPath& path, Vec3 target) const;
  NavMeshPathStatus PathStatus(const NavMeshAgent& a) const;
  bool HasPath(const NavMeshAgent& a) const;
  bool OnMesh(const NavMeshAgent& a) const;
  void ResetPath(NavMeshAgent& a);
  void ApplyParams(NavMeshAgent& a);
  bool Warp(NavMeshAgent& a, Vec3 position);
  Vec3 Position(const NavMeshAgent& a) const;

  // --- The frame ------------------------------------------------------------
  // One crowd update of `dt` seconds; the frame hook calls it with
  // Time::deltaTime. Tests and benchmarks may call it directly.
  void Update(float dt);

  // --- Queries on every mesh (see navigation.h) --------------------------------
  bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path);
  bool SamplePosition(Vec3 p, float maxDistance, Vec3& onMesh);

  // Outlines of every mesh's polygons.
  void DrawMeshes(DebugDraw& draw) const;

  // For tests and benchmarks.
  void ClearCache() { cache_.clear(); }           // the next copy of any map builds afresh
  int meshBuildCount() const { return builds_; }  // real builds, cache hits not counted
  int agentCount() const { return static_cast<int>(agents_.size()); }
  int crowdAgentCount() const;  // agents in a crowd

 private:
  struct CachedMesh {
    uint64_t key = 0;
    std::shared_ptr<const detour::DetourMesh> mesh;  // null: nothing walkable
    std::string error;
  };
  struct SurfaceSlot {
    NavMeshSurface* surface = nullptr;  // null: free
    uint64_t serial = 0;                // order of adding: the newest wins a tie
    bool attempted = false;             // its build ran (whatever came of it)
    bool fullLogged = false;
    Vec3 extents{1, 2, 1};
    std::shared_ptr<const detour::DetourMesh> mesh;
    std::unique_ptr<detour::DetourQuery> query;
    std::unique_ptr<detour::DetourCrowd> crowd;
  };

  // Points and velocities with a NaN or an infinity are refused: Detour
  // would carry them into every agent they touch.
  static bool IsFinite(Vec3 v);
  SurfaceSlot* SlotOf(const NavMeshAgent& a) const;
  // The surface whose mesh is nearest `p` within its query box, or -1.
  int SurfaceUnder(Vec3 p, Vec3* onMesh) const;
  void TryJoin(NavMeshAgent& a);
  void Leave(NavMeshAgent& a);
  // Code moved the transform since the crowd last placed it: follow it.
  void FollowTransform(NavMeshAgent& a);
  // The triangles and footprints of the colliders under `s`; false with
  // `error` set when a layer the settings name is unknown.
  bool Collect(const NavMeshSurface& s, detour::NavGeometry& out, std::string& error) const;

  World* world_ = nullptr;
  std::vector<SurfaceSlot> surfaces_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<CachedMesh> cache_;
  detour::NavGeometry geometry_;  // scratch of a build
  int pending_ = 0;               // surfaces in, not yet built
  bool joinAll_ = false;          // meshes or crowd room changed: every waiting agent retries
  int builds_ = 0;
  uint64_t surfaceSerial_ = 0;
};

}  // namespace eng
