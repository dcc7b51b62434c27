// Agents of the navigation world: joining and leaving crowds, following
// their transforms when code moves them, the requests of NavMeshAgent, and
// the one crowd update per surface per frame.
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/navigation/detour/detour_crowd.h"
#include "engine/navigation/detour/detour_query.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"

namespace eng {

namespace {

// A velocity set directly is followed at once: its agent changes speed with
// this acceleration, which no frame limits.
constexpr float kDirectAcceleration = 1e6f;

detour::CrowdAgentParams ParamsOf(const NavMeshAgent& a, bool direct) {
  detour::CrowdAgentParams p;
  p.radius = a.radius;
  p.height = a.height;
  p.maxSpeed = a.speed;
  // Only the acceleration depends on how the agent is driven; a switch into or out of velocity
  // mode therefore has to send the parameters again.
  p.maxAcceleration = direct ? kDirectAcceleration : a.acceleration;
  return p;
}

// The limit is on the squared distance: 1e-8 means a shift of more than 0.0001 units counts as a
// move, and anything smaller passes as rounding.
bool Moved(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() > 1e-8f; }

}  // namespace

// Null means the agent is in no crowd, even when it has a handle. The const_cast lets const
// queries and changing requests share this lookup.
NavigationWorld::SurfaceSlot* NavigationWorld::SlotOf(const NavMeshAgent& a) const {
  if (a.surface_ < 0) return nullptr;
  return const_cast<SurfaceSlot*>(&surfaces_[static_cast<size_t>(a.surface_)]);
}

void NavigationWorld::Add(NavMeshAgent& a) {
  // A second Add would list the agent twice.
  if (a.handle_ >= 0) return;
  a.handle_ = static_cast<int32_t>(agents_.size());
  agents_.push_back(&a);
  a.surface_ = a.crowdIndex_ = -1;
  a.mode_ = NavMeshAgent::Mode::None;
  a.tried_ = false;
  // An agent enabled before its map's Start builds the map's mesh.
  BuildPending();
  TryJoin(a);
}

void NavigationWorld::Remove(NavMeshAgent& a) {
  if (a.handle_ < 0) return;
  Leave(a);
  const size_t slot = static_cast<size_t>(a.handle_);
  // The last agent fills the gap, so removal is quick but changes the order. With three agents,
  // removing slot 0 moves the one from slot 2 there and sets its handle to 0. If the agent is
  // itself the last, this rewrites its own entry, which is why its handle is cleared afterwards.
  agents_[slot] = agents_.back();
  agents_[slot]->handle_ = static_cast<int32_t>(slot);
  agents_.pop_back();
  a.handle_ = -1;
}

void NavigationWorld::TryJoin(NavMeshAgent& a) {
  const Vec3 position = a.transform().position();
  // Noted before the outcome is known: after a failed try, Update leaves the agent alone until it
  // moves away from triedAt_ or joinAll_ is set.
  a.tried_ = true;
  a.triedAt_ = position;
  Vec3 onMesh;
  const int surface = SurfaceUnder(position, &onMesh);
  if (surface < 0) return;
  SurfaceSlot& s = surfaces_[static_cast<size_t>(surface)];
  const int index = s.crowd->Add(onMesh, ParamsOf(a, false));
  if (index < 0) {
    if (!s.fullLogged)
      Log::Error("NavMeshAgent: the crowd of \"" + s.surface->entity().name() + "\" is full (" +
                 std::to_string(s.crowd->maxAgents()) + " agents); \"" + a.entity().name() +
                 "\" and later ones stand still");
    // Keeps the log to one message for the agents turned away, and tells Leave that some may be
    // waiting for room.
    s.fullLogged = true;
    return;
  }
  a.surface_ = surface;
  a.crowdIndex_ = index;
  a.mode_ = NavMeshAgent::Mode::None;
  // Copies of what the crowd was given; Update compares them with the public fields to notice
  // edits.
  a.paramRadius_ = a.radius;
  a.paramHeight_ = a.height;
  a.paramSpeed_ = a.speed;
  a.paramAcceleration_ = a.acceleration;
  if (a.stopped_) s.crowd->SetStopped(index, true);
  a.transform().SetPosition(onMesh);
  // Read back instead of copied from onMesh, because the transform may return a slightly different
  // value, which FollowTransform could take for a move by code.
  a.written_ = a.transform().position();
}

void NavigationWorld::Leave(NavMeshAgent& a) {
  if (SurfaceSlot* s = SlotOf(a)) {
    // Must come before the indices are reset below, as they name the crowd entry to remove.
    s->crowd->Remove(a.crowdIndex_);
    // Room in a full crowd: those waiting for it try again.
    if (s->fullLogged) joinAll_ = true;
  }
  a.surface_ = a.crowdIndex_ = -1;
  a.mode_ = NavMeshAgent::Mode::None;
  a.tried_ = false;
}

// Takes a difference from written_ as a move made by code. The agent's own mesh is tried first, so
// it keeps its place in the crowd if it can; otherwise it leaves and joins whatever mesh is there,
// or none.
void NavigationWorld::FollowTransform(NavMeshAgent& a) {
  SurfaceSlot* s = SlotOf(a);
  if (!s) return;
  const Vec3 position = a.transform().position();
  if (!Moved(position, a.written_)) return;
  Vec3 onMesh;
  if (s->query->FindNearest(position, s->extents, onMesh)) {
    s->crowd->Teleport(a.crowdIndex_, onMesh);
    a.mode_ = NavMeshAgent::Mode::None;
    // Back in mode None, the agent needs its own acceleration again if a velocity was being
    // followed.
    ApplyParams(a);
    a.transform().SetPosition(onMesh);
    a.written_ = a.transform().position();
    return;
  }
  Leave(a);
  TryJoin(a);
}

// --- Requests of NavMeshAgent ------------------------------------------------------

void NavigationWorld::SetStopped(NavMeshAgent& a) {
  if (SurfaceSlot* s = SlotOf(a)) s->crowd->SetStopped(a.crowdIndex_, a.stopped_);
}

Vec3 NavigationWorld::Velocity(const NavMeshAgent& a) const {
  const SurfaceSlot* s = SlotOf(a);
  return s ? s->crowd->Velocity(a.crowdIndex_) : Vec3{};
}

void NavigationWorld::SetVelocity(NavMeshAgent& a, Vec3 v) {
  // Comes before SlotOf because it can change the agent's surface, and before the mode is set
  // because a teleport resets it to None.
  FollowTransform(a);
  SurfaceSlot* s = SlotOf(a);
  if (!s) return;
  // A NaN or infinite velocity becomes a stop, so it never reaches the crowd.
  if (!IsFinite(v)) v = {};
  // Parameters are sent only when the mode changes, so setting a velocity every frame costs just
  // the request.
  if (a.mode_ != NavMeshAgent::Mode::Velocity) {
    a.mode_ = NavMeshAgent::Mode::Velocity;
    ApplyParams(a);
  }
  s->crowd->RequestVelocity(a.crowdIndex_, v);
}

bool NavigationWorld::SetDestination(NavMeshAgent& a, Vec3 target) {
  FollowTransform(a);
  SurfaceSlot* s = SlotOf(a);
  if (!s || !IsFinite(target) || !s->crowd->RequestTarget(a.crowdIndex_, target, s->extents))
    return false;
  // Reached only once the crowd accepts the target; a refusal leaves destination_ and mode_ as
  // they stand.
  a.destination_ = target;
  if (a.mode_ != NavMeshAgent::Mode::Destination) {
    a.mode_ = NavMeshAgent::Mode::Destination;
    ApplyParams(a);
  }
  return true;
}

bool NavigationWorld::CalculatePath(const NavMeshAgent& a, Vec3 target, NavMeshPath& path) {
  path.Clear();
  const SurfaceSlot* s = SlotOf(a);
  if (!s || !IsFinite(target)) return false;
  // Where the agent is about to be: its transform, when code moved it.
  const Vec3 placed = a.transform().position();
  const bool moved = Moved(placed, a.written_);
  const Vec3 from = moved ? placed : s->crowd->Position(a.crowdIndex_);
  // The crowd's polygon belongs to the crowd's position, so it is passed only when the path starts
  // there. After a move by code, 0 makes the query look the polygon up.
  const detour::PathResult r =
      s->query->FindPath(from, target, s->extents, path, moved ? 0 : s->crowd->Polygon(a.crowdIndex_));
  path.status = r == detour::PathResult::Complete  ? NavMeshPathStatus::PathComplete
                : r == detour::PathResult::Partial ? NavMeshPathStatus::PathPartial
                                                   : NavMeshPathStatus::PathInvalid;
  return r != detour::PathResult::Invalid;
}

int NavigationWorld::FindOnPath(const NavMeshAgent& a, const NavMeshPath& path, Vec3 target) const {
  const SurfaceSlot* s = SlotOf(a);
  if (!s || path.status == NavMeshPathStatus::PathInvalid || path.polygons.empty() || !IsFinite(target))
    return -1;
  // Moved by code since the crowd placed it: wherever it is now, the crowd
  // does not know its polygon yet.
  if (Moved(a.transform().position(), a.written_)) return -1;
  if (s->query->PolygonOf(target, s->extents) != path.goalPolygon) return -1;
  const uint64_t at = s->crowd->Polygon(a.crowdIndex_);
  if (!at) return -1;
  // In a corridor of polygons 7, 9, 12, an agent on 9 gets index 1.
  for (size_t i = 0; i < path.polygons.size(); ++i)
    if (path.polygons[i] == at) return static_cast<int>(i);
  return -1;
}

NavMeshPathStatus NavigationWorld::PathStatus(const NavMeshAgent& a) const {
  const SurfaceSlot* s = SlotOf(a);
  if (!s) return NavMeshPathStatus::PathInvalid;
  // An agent with no destination also answers PathComplete; HasPath tells the two apart.
  if (a.mode_ == NavMeshAgent::Mode::Destination && s->crowd->PartialTarget(a.crowdIndex_))
    return NavMeshPathStatus::PathPartial;
  return NavMeshPathStatus::PathComplete;
}

bool NavigationWorld::HasPath(const NavMeshAgent& a) const {
  const SurfaceSlot* s = SlotOf(a);
  return s && a.mode_ == NavMeshAgent::Mode::Destination && s->crowd->HasTarget(a.crowdIndex_);
}

bool NavigationWorld::OnMesh(const NavMeshAgent& a) const {
  const SurfaceSlot* s = SlotOf(a);
  return s && s->crowd->OnMesh(a.crowdIndex_);
}

void NavigationWorld::ResetPath(NavMeshAgent& a) {
  SurfaceSlot* s = SlotOf(a);
  if (!s) return;
  s->crowd->ResetTarget(a.crowdIndex_);
  if (a.mode_ != NavMeshAgent::Mode::None) {
    a.mode_ = NavMeshAgent::Mode::None;
    ApplyParams(a);
  }
}

// The acceleration is chosen from mode_, so callers set the mode first.
void NavigationWorld::ApplyParams(NavMeshAgent& a) {
  SurfaceSlot* s = SlotOf(a);
  if (!s) return;
  a.paramRadius_ = a.radius;
  a.paramHeight_ = a.height;
  a.paramSpeed_ = a.speed;
  a.paramAcceleration_ = a.acceleration;
  s->crowd->SetParams(a.crowdIndex_, ParamsOf(a, a.mode_ == NavMeshAgent::Mode::Velocity));
}

bool NavigationWorld::Warp(NavMeshAgent& a, Vec3 position) {
  BuildPending();
  Vec3 onMesh;
  const int surface = SurfaceUnder(position, &onMesh);
  if (surface < 0) return false;
  // On the same surface the agent keeps its crowd entry and is only teleported, losing its
  // destination or velocity mode.
  if (a.surface_ == surface) {
    SurfaceSlot& s = surfaces_[static_cast<size_t>(surface)];
    s.crowd->Teleport(a.crowdIndex_, onMesh);
    if (a.mode_ != NavMeshAgent::Mode::None) {
      a.mode_ = NavMeshAgent::Mode::None;
      ApplyParams(a);
    }
    a.transform().SetPosition(onMesh);
    a.written_ = a.transform().position();
    return true;
  }
  Leave(a);
  // The transform moves first because TryJoin looks for a mesh at its position. Joining can still
  // fail when that crowd is full.
  a.transform().SetPosition(onMesh);
  TryJoin(a);
  return a.surface_ >= 0;
}

Vec3 NavigationWorld::Position(const NavMeshAgent& a) const {
  const SurfaceSlot* s = SlotOf(a);
  return s ? s->crowd->Position(a.crowdIndex_) : a.transform().position();
}

// --- The frame ------------------------------------------------------------------

void NavigationWorld::Update(float dt) {
  // Meshes come first, then joins, moves and parameter changes, then the crowds, and transforms
  // last, so the crowd step works with what code has changed since the previous frame.
  BuildPending();
  for (NavMeshAgent* a : agents_) {
    if (a->surface_ < 0) {
      // Waiting: retry only when something changed for it.
      if (joinAll_ || !a->tried_ || Moved(a->transform().position(), a->triedAt_)) TryJoin(*a);
      continue;
    }
    FollowTransform(*a);
    // FollowTransform may have taken the agent off the mesh, and surface_ is used as an index
    // below.
    if (a->surface_ < 0) continue;
    if (a->radius != a->paramRadius_ || a->height != a->paramHeight_ ||
        a->speed != a->paramSpeed_ || a->acceleration != a->paramAcceleration_)
      ApplyParams(*a);
    if (a->mode_ == NavMeshAgent::Mode::Destination && a->stoppingDistance > 0) {
      const Vec3 to = a->destination_ -
                      surfaces_[static_cast<size_t>(a->surface_)].crowd->Position(a->crowdIndex_);
      // Height is ignored. With a stoppingDistance of 2, a destination 1 away in x and 1.5 in z
      // gives 3.25 <= 4, so the path ends.
      if (to.x * to.x + to.z * to.z <= a->stoppingDistance * a->stoppingDistance) ResetPath(*a);
    }
  }
  joinAll_ = false;
  // Written this way, the test also catches NaN. Joins and teleports above still take effect in a
  // frame without time.
  if (!(dt > 0)) return;
  for (SurfaceSlot& s : surfaces_)
    if (s.crowd && s.crowd->agentCount() > 0) s.crowd->Update(dt);
  for (NavMeshAgent* a : agents_) {
    const SurfaceSlot* s = SlotOf(*a);
    if (!s) continue;
    a->transform().SetPosition(s->crowd->Position(a->crowdIndex_));
    // Without this, the crowd's own motion would look like a move by code next frame, and the
    // resulting teleport would drop the destination.
    a->written_ = a->transform().position();
  }
}

}  // namespace eng
