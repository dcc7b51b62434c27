#pragma once
// NavMeshAgent: moves its entity on the nav mesh under it, in its map's crowd
// (one crowd update per map per frame, right after Update; the transform,
// height included, follows the agent). Enabled, it joins the crowd of the mesh
// under its position, or waits off-mesh (standing still, isOnNavMesh() false)
// until a mesh reaches it. Moving its transform in code teleports it.
//
// Two ways to move it. SetVelocity: the velocity is followed this frame and at
// once, as a velocity set directly (no acceleration), sliding along the
// mesh's edges; it replaces any destination. SetDestination: the crowd
// follows a path there at `speed`, changing velocity by `acceleration`.
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_path.h"

namespace eng {

template <class T>
class Fields;

class NavMeshAgent final : public Component {
  ENG_COMPONENT(NavMeshAgent)

 public:
  float speed = 3.5f;      // path following, units per second
  float acceleration = 8;  // path following, units per second squared
  float radius = 0.5f;     // for meeting other agents
  float height = 2;
  float angularSpeed = 120;    // degrees per second; kept for the game's own turning
  float stoppingDistance = 0;  // a destination this near counts as reached

  static void Reflect(Fields<NavMeshAgent>& f);

  bool isStopped() const { return stopped_; }
  // Stopped: no motion, velocity kept zero; other agents still meet it.
  void SetStopped(bool stopped);
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  // False when the agent or the target is off the mesh.
  bool SetDestination(Vec3 target);
  // A path from where the agent stands; no side effect. False (PathInvalid)
  // when the agent is off the mesh or the target is off its mesh.
  bool CalculatePath(Vec3 target, NavMeshPath& path) const;
  // Whether `path`, found by CalculatePath, still holds for `target`: the
  // index in path.polygons of the polygon the agent stands on, or -1 when
  // the target has moved to another polygon than the path's goal, or the
  // agent has left the path's corridor (or the mesh). A path that holds
  // needs no new query: within one polygon the way to the goal is straight.
  int FindOnPath(const NavMeshPath& path, Vec3 target) const;
  NavMeshPathStatus pathStatus() const;
  bool hasPath() const;
  bool isOnNavMesh() const;
  void ResetPath();
  void SetRadius(float r);  // takes effect at once
  // Places the agent on the mesh at `position` without travelling; false,
  // and nothing moves, when no mesh is there.
  bool Warp(Vec3 position);
  // Where the crowd has the agent now (the transform's position when off-mesh).
  Vec3 nextPosition() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  enum class Mode : uint8_t { None, Velocity, Destination };
  int32_t handle_ = -1;   // slot in the navigation world; -1 while not in it
  int32_t surface_ = -1;  // the surface slot whose crowd it is in
  int32_t crowdIndex_ = -1;
  bool stopped_ = false;
  Mode mode_ = Mode::None;
  Vec3 written_{};  // the position last given to the transform
  Vec3 triedAt_{};  // where it last failed to join a crowd
  bool tried_ = false;
  Vec3 destination_{};
  float paramRadius_ = -1, paramHeight_ = -1, paramSpeed_ = -1, paramAcceleration_ = -1;
};

}  // namespace eng
