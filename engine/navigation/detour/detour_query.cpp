/*
 * Answers nearest-point and path questions on one nav mesh. FindPath places both ends on polygons,
 * tries a straight walk over the mesh and, if that does not settle it, searches for a chain of
 * polygons and pulls it tight into corners. The const methods write to scratch buffers and a
 * one-entry goal cache in Impl, so one DetourQuery must not be used from two threads at once.
 */
#include "engine/navigation/detour/detour_query.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cfloat>

#include "engine/navigation/detour/detour_mesh.h"

namespace eng::detour {

namespace {

constexpr int kMaxNodes = 4096;
// Caps the polygon chain and also the corners. A longer chain is cut at its far end, so it no
// longer ends in the goal polygon and FindPath reports Partial.
constexpr int kMaxPolys = 512;

}  // namespace

struct DetourQuery::Impl {
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // Mutable scratch: a query is logically const, its buffers are not.
  mutable std::array<dtPolyRef, kMaxPolys> polys{};
  mutable std::array<float, kMaxPolys * 3> straight{};
  // The goal last looked up: a crowd's agents ask for ways to one point in
  // the same frame, and it is found on the mesh once for all of them.
  mutable bool goalKnown = false;
  mutable float goalAt[3] = {}, goalExtents[3] = {}, goalOnMesh[3] = {};
  mutable dtPolyRef goalRef = 0;
  ~Impl() { dtFreeNavMeshQuery(query); }
};

DetourQuery::DetourQuery(std::shared_ptr<const DetourMesh> mesh)
    : mesh_(std::move(mesh)), impl_(std::make_unique<Impl>()) {
  impl_->query = dtAllocNavMeshQuery();
  if (impl_->query && dtStatusFailed(impl_->query->init(mesh_->mesh(), kMaxNodes))) {
    dtFreeNavMeshQuery(impl_->query);
    impl_->query = nullptr;
  }
  impl_->filter.setIncludeFlags(0xffff);
  impl_->filter.setExcludeFlags(0);
}

DetourQuery::~DetourQuery() = default;

bool DetourQuery::ok() const { return impl_->query != nullptr; }

bool DetourQuery::FindNearest(Vec3 p, Vec3 halfExtents, Vec3& nearest) const {
  if (!impl_->query) return false;
  const float center[3] = {p.x, p.y, p.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float at[3];
  // Finding nothing in the box still counts as success in Detour, with ref 0; nearest is then left
  // untouched.
  if (dtStatusFailed(impl_->query->findNearestPoly(center, extents, &impl_->filter, &ref, at)) ||
      !ref)
    return false;
  nearest = {at[0], at[1], at[2]};
  return true;
}

PathResult DetourQuery::FindPath(Vec3 from, Vec3 to, Vec3 halfExtents, std::vector<Vec3>& corners,
                                 uint64_t fromPolygon) const {
  // Cleared before any return, and points are added only once the result is known, so Invalid
  // leaves it empty.
  corners.clear();
  if (!impl_->query) return PathResult::Invalid;
  dtNavMeshQuery& q = *impl_->query;
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  // A polygon that is still valid spares the lookup, and from is then used as it is, so it should
  // lie on that polygon. Zero or an unusable reference falls back to the search.
  if (fromPolygon && q.isValidPolyRef(static_cast<dtPolyRef>(fromPolygon), &impl_->filter)) {
    startRef = static_cast<dtPolyRef>(fromPolygon);
    dtVcopy(start, a);
  } else if (dtStatusFailed(q.findNearestPoly(a, extents, &impl_->filter, &startRef, start)) || !startRef) {
    return PathResult::Invalid;
  }
  Impl& m = *impl_;
  auto same = [](const float* x, const float* y) { return x[0] == y[0] && x[1] == y[1] && x[2] == y[2]; };
  // The match is exact, in both point and extents. A goal with no polygon is remembered too, as
  // goalRef 0, so repeated requests fail without a lookup. The mesh does not change once built, so
  // an entry cannot go stale.
  if (!m.goalKnown || !same(m.goalAt, b) || !same(m.goalExtents, extents)) {
    m.goalKnown = false;
    if (dtStatusFailed(q.findNearestPoly(b, extents, &m.filter, &m.goalRef, m.goalOnMesh))) m.goalRef = 0;
    dtVcopy(m.goalAt, b);
    dtVcopy(m.goalExtents, extents);
    m.goalKnown = true;
  }
  endRef = m.goalRef;
  dtVcopy(end, m.goalOnMesh);
  if (!endRef) return PathResult::Invalid;
  int count = 0;
  // In the open the way is the straight line: a walk along the mesh that
  // meets no edge settles it without the search (agents ask every few
  // frames, by the thousand).
  float hitT = 0, hitNormal[3];
  // The raycast ignores height, so with overlapping floors it can reach the goal's x and z on
  // another level; the last polygon must therefore be endRef. hitT is FLT_MAX when no edge was
  // met.
  if (startRef != endRef &&
      dtStatusSucceed(q.raycast(startRef, start, end, &impl_->filter, &hitT, hitNormal,
                                impl_->polys.data(), &count, kMaxPolys)) &&
      hitT == FLT_MAX && count > 0 && impl_->polys[static_cast<size_t>(count - 1)] == endRef) {
    corners.push_back({start[0], start[1], start[2]});
    corners.push_back({end[0], end[1], end[2]});
    return PathResult::Complete;
  }
  count = 0;
  const dtStatus status = q.findPath(startRef, endRef, start, end, &impl_->filter,
                                     impl_->polys.data(), &count, kMaxPolys);
  if (dtStatusFailed(status) || count == 0) return PathResult::Invalid;
  // When the goal cannot be reached, Detour still succeeds, with a chain to the polygon it found
  // nearest the goal.
  const bool partial = impl_->polys[static_cast<size_t>(count - 1)] != endRef;
  if (partial) {
    // Head for the reachable point nearest the goal instead.
    float closest[3];
    if (dtStatusSucceed(q.closestPointOnPoly(impl_->polys[static_cast<size_t>(count - 1)], end,
                                             closest, nullptr)))
      end[0] = closest[0], end[1] = closest[1], end[2] = closest[2];
  }
  int straightCount = 0;
  if (dtStatusFailed(q.findStraightPath(start, end, impl_->polys.data(), count,
                                        impl_->straight.data(), nullptr, nullptr, &straightCount,
                                        kMaxPolys)))
    return PathResult::Invalid;
  for (int i = 0; i < straightCount; ++i) {
    const float* p = &impl_->straight[static_cast<size_t>(i) * 3];
    corners.push_back({p[0], p[1], p[2]});
  }
  return partial ? PathResult::Partial : PathResult::Complete;
}

}  // namespace eng::detour
