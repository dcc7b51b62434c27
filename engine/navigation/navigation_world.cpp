// The meshes of the navigation world: surfaces coming and going, their build
// (or cache lookup), and the queries on them. Agents and the crowd update
// are in navigation_agents.cpp.
#include "engine/navigation/navigation_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/navigation/detour/detour_crowd.h"
#include "engine/navigation/detour/detour_mesh.h"
#include "engine/navigation/detour/detour_query.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/render/debug_draw.h"

namespace eng {

namespace {

// Entries sit in order of insertion and a hit does not move one to the back, so a full cache drops
// its oldest build, not the one least recently used.
constexpr size_t kCacheSize = 16;

// FNV-1a: each byte is xored in, then the hash is multiplied modulo 2^64. The state stays in h, so
// successive calls continue one hash and their order matters.
void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

// Equal geometry and settings, the same mesh.
uint64_t KeyOf(const detour::NavGeometry& g, const detour::NavBuildConfig& c) {
  uint64_t h = 14695981039346656037ull;
  Mix(h, &c, sizeof(c));
  Mix(h, g.vertices.data(), g.vertices.size() * sizeof(float));
  Mix(h, g.triangles.data(), g.triangles.size() * sizeof(int32_t));
  Mix(h, g.walkable.data(), g.walkable.size());
  for (const detour::NavFootprint& f : g.footprints) Mix(h, &f, sizeof(f));
  return h;
}

detour::NavBuildConfig ConfigOf(const NavMeshSettings& s) {
  detour::NavBuildConfig c;
  c.cellSize = s.cellSize;
  c.cellHeight = s.cellHeight;
  c.agentRadius = s.agentRadius;
  c.agentHeight = s.agentHeight;
  c.maxClimb = s.maxClimb;
  c.maxSlope = s.maxSlope;
  c.minRegionArea = s.minRegionArea;
  return c;
}

}  // namespace

bool NavigationWorld::IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

NavigationWorld::NavigationWorld() = default;

NavigationWorld::~NavigationWorld() {
  // Components outlive the module only in a World's teardown; they must not
  // reach back into it.
  for (NavMeshAgent* a : agents_) a->handle_ = a->surface_ = a->crowdIndex_ = -1;
  // A free slot has a null surface. A handle of -1 is what Add, Remove and Build take as not
  // registered.
  for (SurfaceSlot& s : surfaces_)
    if (s.surface) s.surface->handle_ = -1;
}

NavigationWorld& NavigationWorld::Of(World& world) {
  NavigationWorld& nw = world.Service<NavigationWorld>();
  // A null world_ marks the first use, so the hooks are added once per module.
  if (!nw.world_) {
    nw.world_ = &world;
    // The World drops its hooks before its services, so the captures never
    // outlive the module.
    world.AddFrameHook(FrameStage::Navigate, [&nw] { nw.Update(nw.world_->time().deltaTime); });
    world.AddFrameHook(FrameStage::Render, [&nw] {
      if (DebugDraw* draw = nw.world_->FindService<DebugDraw>(); draw && draw->enabled())
        nw.DrawMeshes(*draw);
    });
  }
  return nw;
}

// --- Surfaces ------------------------------------------------------------------

void NavigationWorld::Add(NavMeshSurface& s) {
  if (s.handle_ >= 0) return;
  // The first free slot is reused and slots are never erased, so the handles of other surfaces
  // stay valid: with 0 and 2 taken, the newcomer gets 1.
  size_t slot = 0;
  while (slot < surfaces_.size() && surfaces_[slot].surface) ++slot;
  if (slot == surfaces_.size()) surfaces_.emplace_back();
  surfaces_[slot] = SurfaceSlot{};
  surfaces_[slot].surface = &s;
  surfaces_[slot].serial = ++surfaceSerial_;
  s.handle_ = static_cast<int32_t>(slot);
  s.built_ = s.fromCache_ = false;
  s.polygons_ = 0;
  ++pending_;
}

void NavigationWorld::Remove(NavMeshSurface& s) {
  if (s.handle_ < 0) return;
  const int32_t slot = s.handle_;
  // Agents must leave while the slot still holds its crowd; the reset below destroys it.
  for (NavMeshAgent* a : agents_)
    if (a->surface_ == slot) Leave(*a);
  SurfaceSlot& ss = surfaces_[static_cast<size_t>(slot)];
  // Build has already taken an attempted surface off the count.
  if (!ss.attempted) --pending_;
  ss = SurfaceSlot{};
  s.handle_ = -1;
  s.built_ = false;
}

void NavigationWorld::BuildPending() {
  if (pending_ == 0) return;
  for (size_t i = 0; i < surfaces_.size(); ++i)
    if (surfaces_[i].surface && !surfaces_[i].attempted) Build(*surfaces_[i].surface);
}

void NavigationWorld::Build(NavMeshSurface& s) {
  if (s.handle_ < 0) return;
  SurfaceSlot& slot = surfaces_[static_cast<size_t>(s.handle_)];
  if (slot.attempted) return;
  // Set before the outcome is known, so a failed build is not repeated by every BuildPending; the
  // surface has to be removed and added again for another try.
  slot.attempted = true;
  --pending_;
  const auto began = std::chrono::steady_clock::now();
  const NavMeshSettings& settings = s.settingsOrDefaults();
  slot.extents = settings.queryExtents;
  std::string error;
  std::shared_ptr<const detour::DetourMesh> mesh;
  bool cached = false;
  if (Collect(s, geometry_, error)) {
    const detour::NavBuildConfig config = ConfigOf(settings);
    const uint64_t key = KeyOf(geometry_, config);
    auto found = std::find_if(cache_.begin(), cache_.end(),
                              [key](const CachedMesh& c) { return c.key == key; });
    // Failures are cached too, as a null mesh with its error text, so another copy of an
    // unwalkable map reports the same error without a new build.
    if (found != cache_.end()) {
      mesh = found->mesh;
      error = found->error;
      cached = true;
    } else {
      mesh = detour::DetourMesh::Build(geometry_, config, error);
      ++builds_;
      // Dropping an entry does not take the mesh from surfaces in use: their slots share ownership
      // of it.
      if (cache_.size() == kCacheSize) cache_.erase(cache_.begin());
      cache_.push_back({key, mesh, error});
    }
  }
  if (mesh) {
    slot.mesh = mesh;
    slot.query = std::make_unique<detour::DetourQuery>(mesh);
    slot.crowd =
        std::make_unique<detour::DetourCrowd>(mesh, settings.maxAgents, settings.maxAgentRadius);
    // A mesh is of use only with both its query and its crowd. Clearing all three leaves the slot
    // as after a failed build, and the queries skip it.
    if (!slot.query->ok() || !slot.crowd->ok()) {
      error = "out of memory for its queries and crowd";
      slot.mesh = nullptr;
      slot.query.reset();
      slot.crowd.reset();
    }
  }
  // Judged by slot.mesh, since the local mesh is still set when the query or crowd failed.
  s.built_ = slot.mesh != nullptr;
  s.fromCache_ = cached && s.built_;
  s.polygons_ = s.built_ ? slot.mesh->polygonCount() : 0;
  // Covers collecting, hashing and the lookup or build, and is also set when the build failed.
  s.buildMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  if (!s.built_) {
    Log::Error("NavMeshSurface: no nav mesh for \"" + s.entity().name() + "\": " + error +
               "; its agents stand still");
    return;
  }
  joinAll_ = true;
}

// --- Queries ------------------------------------------------------------------------

int NavigationWorld::SurfaceUnder(Vec3 p, Vec3* onMesh) const {
  int best = -1;
  float bestDistance = 0;
  // CalculatePath relies on this check for its starting point.
  if (!IsFinite(p)) return -1;
  for (size_t i = 0; i < surfaces_.size(); ++i) {
    const SurfaceSlot& s = surfaces_[i];
    Vec3 nearest;
    if (!s.query || !s.query->FindNearest(p, s.extents, nearest)) continue;
    const float d = (nearest - p).sqrMagnitude();
    // A map being replaced lies under the same points as its successor until
    // the end of the frame; the newer one takes the agents.
    const bool tie = best >= 0 && std::fabs(d - bestDistance) <= 1e-6f &&
                     s.serial > surfaces_[static_cast<size_t>(best)].serial;
    // Distances are squared, and differences up to 1e-6 count as equal. With a best of 0.25, a
    // newer surface at 0.2500005 takes over, while an older one at 0.2499995 does not. Slot order
    // cannot stand in for age here, because freed slots are reused.
    if (best < 0 || d < bestDistance - 1e-6f || tie) {
      best = static_cast<int>(i);
      bestDistance = d;
      if (onMesh) *onMesh = nearest;
    }
  }
  return best;
}

bool NavigationWorld::CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) {
  // Lets a query see a surface added earlier in the same frame, at the cost of building its mesh
  // inside this call.
  BuildPending();
  // Cleared before the checks, so a refused query leaves no old route behind.
  path.Clear();
  if (!IsFinite(to)) return false;
  const int surface = SurfaceUnder(from, nullptr);
  if (surface < 0) return false;
  // The path is searched on the mesh nearest the start alone; routes do not cross from one surface
  // to another.
  const SurfaceSlot& s = surfaces_[static_cast<size_t>(surface)];
  const detour::PathResult r = s.query->FindPath(from, to, s.extents, path);
  path.status = r == detour::PathResult::Complete  ? NavMeshPathStatus::PathComplete
                : r == detour::PathResult::Partial ? NavMeshPathStatus::PathPartial
                                                   : NavMeshPathStatus::PathInvalid;
  // A partial path also returns true, so callers that need to reach the target must look at the
  // status.
  return r != detour::PathResult::Invalid;
}

bool NavigationWorld::SamplePosition(Vec3 p, float maxDistance, Vec3& onMesh) {
  BuildPending();
  // The negated comparison also refuses NaN, which would pass a test for maxDistance < 0.
  if (!(maxDistance >= 0) || !std::isfinite(maxDistance) || !IsFinite(p)) return false;
  bool found = false;
  float best = maxDistance * maxDistance;
  const Vec3 box{maxDistance, maxDistance, maxDistance};
  for (const SurfaceSlot& s : surfaces_) {
    Vec3 nearest;
    if (!s.query || !s.query->FindNearest(p, box, nearest)) continue;
    const float d = (nearest - p).sqrMagnitude();
    // The box only narrows the search; this test enforces the true distance. With maxDistance 2, a
    // point offset by (2, 0, 1) has a squared distance of 5, above 4, and is refused. A point at
    // exactly maxDistance is accepted, and onMesh is untouched when nothing is found.
    if (d <= best) {
      best = d;
      onMesh = nearest;
      found = true;
    }
  }
  return found;
}

void NavigationWorld::DrawMeshes(DebugDraw& draw) const {
  const Color kEdge{0.2f, 0.7f, 1.0f, 1};
  // Just above the surface, so the lines are not hidden in it.
  const Vec3 lift{0, 0.05f, 0};
  for (const SurfaceSlot& s : surfaces_) {
    if (!s.mesh) continue;
    const std::vector<Vec3>& edges = s.mesh->edges();
    // Edges are stored as pairs of end points, hence the step of two.
    for (size_t i = 0; i + 1 < edges.size(); i += 2)
      draw.DrawLine(edges[i] + lift, edges[i + 1] + lift, kEdge);
  }
}

int NavigationWorld::crowdAgentCount() const {
  int n = 0;
  for (const SurfaceSlot& s : surfaces_)
    if (s.crowd) n += s.crowd->agentCount();
  return n;
}

}  // namespace eng
