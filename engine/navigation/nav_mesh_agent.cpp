/*
 * Forwards an agent's requests to the world's NavigationWorld, which holds the crowds and does the
 * work. OnEnable gives the agent a slot, kept in handle_. While it has none, ModuleOf yields null
 * and queries fall back to a fixed answer: zero velocity, false, -1 or PathInvalid, and the
 * transform's own position for nextPosition.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/navigation/navigation_world.h"

namespace eng {

void NavMeshAgent::Reflect(Fields<NavMeshAgent>& f) {
  f.Field("speed", &NavMeshAgent::speed)
      .Check(NonNegative, "must be 0 or more")
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Check(NonNegative, "must be 0 or more")
      .Field("radius", &NavMeshAgent::radius)
      .Check(NonNegative, "must be 0 or more")
      .Field("height", &NavMeshAgent::height)
      .Check(Positive, "must be above 0")
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Check(NonNegative, "must be 0 or more");
}

// Off the module (disabled, or never enabled) an agent answers as off-mesh.

namespace {

// The handle is tested first, so an agent without a slot never asks its world for the service.
NavigationWorld* ModuleOf(const NavMeshAgent& a, int32_t handle) {
  return handle >= 0 ? a.world().FindService<NavigationWorld>() : nullptr;
}

}  // namespace

void NavMeshAgent::SetStopped(bool stopped) {
  // Stored even without a slot: TryJoin hands a stop made earlier to the crowd.
  stopped_ = stopped;
  if (NavigationWorld* nw = ModuleOf(*this, handle_)) nw->SetStopped(*this);
}

Vec3 NavMeshAgent::velocity() const {
  const NavigationWorld* nw = ModuleOf(*this, handle_);
  return nw ? nw->Velocity(*this) : Vec3{};
}

void NavMeshAgent::SetVelocity(Vec3 v) {
  if (NavigationWorld* nw = ModuleOf(*this, handle_)) nw->SetVelocity(*this, v);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  NavigationWorld* nw = ModuleOf(*this, handle_);
  return nw && nw->SetDestination(*this, target);
}

bool NavMeshAgent::CalculatePath(Vec3 target, NavMeshPath& path) const {
  NavigationWorld* nw = ModuleOf(*this, handle_);
  if (!nw) {
    // The caller's buffer may still hold an earlier path, which must not stand beside a false
    // result.
    path.Clear();
    return false;
  }
  return nw->CalculatePath(*this, target, path);
}

int NavMeshAgent::FindOnPath(const NavMeshPath& path, Vec3 target) const {
  const NavigationWorld* nw = ModuleOf(*this, handle_);
  return nw ? nw->FindOnPath(*this, path, target) : -1;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  const NavigationWorld* nw = ModuleOf(*this, handle_);
  return nw ? nw->PathStatus(*this) : NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::hasPath() const {
  const NavigationWorld* nw = ModuleOf(*this, handle_);
  return nw && nw->HasPath(*this);
}

bool NavMeshAgent::isOnNavMesh() const {
  const NavigationWorld* nw = ModuleOf(*this, handle_);
  return nw && nw->OnMesh(*this);
}

void NavMeshAgent::ResetPath() {
  if (NavigationWorld* nw = ModuleOf(*this, handle_)) nw->ResetPath(*this);
}

void NavMeshAgent::SetRadius(float r) {
  // Update would notice the new radius by comparing it with paramRadius_; ApplyParams sends it
  // without waiting for that.
  radius = r;
  if (NavigationWorld* nw = ModuleOf(*this, handle_)) nw->ApplyParams(*this);
}

bool NavMeshAgent::Warp(Vec3 position) {
  NavigationWorld* nw = ModuleOf(*this, handle_);
  return nw && nw->Warp(*this, position);
}

Vec3 NavMeshAgent::nextPosition() const {
  const NavigationWorld* nw = ModuleOf(*this, handle_);
  return nw ? nw->Position(*this) : transform().position();
}

void NavMeshAgent::OnEnable() { NavigationWorld::Of(world()).Add(*this); }

void NavMeshAgent::OnDisable() {
  // Remove also takes the agent out of its crowd. stopped_ survives, so an agent enabled again is
  // still stopped, but it has no destination.
  if (NavigationWorld* nw = world().FindService<NavigationWorld>()) nw->Remove(*this);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::NavMeshAgent)
