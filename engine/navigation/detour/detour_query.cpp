/*
 * Finds points, polygons and ways on one DetourMesh through a Detour query object. FindPath
 * settles the start polygon, takes the goal from PolygonOf, tries a straight walk, and only then
 * searches for a corridor of polygons and pulls it tight into corners. The const methods write to
 * buffers and a goal cache held in Impl, so one instance must not serve two threads at once. When
 * the query could not be set up, ok() is false and lookups report failure.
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
// Longest corridor a search can return. A longer way is cut off before its goal, so FindPath
// reports it as Partial.
constexpr int kMaxPolys = 512;

}  // namespace

struct DetourQuery::Impl {
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // Mutable scratch: a query is logically const, its buffers are not.
  mutable std::array<dtPolyRef, kMaxPolys> polys{};
  mutable std::array<float, kMaxPolys * 3> straight{};
  mutable std::array<dtPolyRef, kMaxPolys> straightRefs{};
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
    // Cleared after freeing, since ok() and the other methods test this pointer and the Impl
    // destructor frees it again.
    dtFreeNavMeshQuery(impl_->query);
    impl_->query = nullptr;
  }
  // Detour's filter wants at least one included flag, so a polygon whose flags are all 0 is still
  // refused.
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
  // Detour reports success with a ref of 0 when the box holds no polygon, so both are checked.
  if (dtStatusFailed(impl_->query->findNearestPoly(center, extents, &impl_->filter, &ref, at)) ||
      !ref)
    return false;
  nearest = {at[0], at[1], at[2]};
  return true;
}

uint64_t DetourQuery::PolygonOf(Vec3 p, Vec3 halfExtents) const {
  if (!impl_->query) return 0;
  Impl& m = *impl_;
  const float at[3] = {p.x, p.y, p.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  auto same = [](const float* x, const float* y) { return x[0] == y[0] && x[1] == y[1] && x[2] == y[2]; };
  // The comparison is exact: a goal that moves by one bit is looked up again. A failed lookup is
  // remembered as well, as ref 0.
  if (!m.goalKnown || !same(m.goalAt, at) || !same(m.goalExtents, extents)) {
    if (dtStatusFailed(m.query->findNearestPoly(at, extents, &m.filter, &m.goalRef, m.goalOnMesh))) m.goalRef = 0;
    dtVcopy(m.goalAt, at);
    dtVcopy(m.goalExtents, extents);
    m.goalKnown = true;
  }
  return m.goalRef;
}

PathResult DetourQuery::FindPath(Vec3 from, Vec3 to, Vec3 halfExtents, NavMeshPath& path,
                                 uint64_t fromPolygon) const {
  std::vector<Vec3>& corners = path.corners;
  corners.clear();
  path.polygons.clear();
  path.cornerPolygons.clear();
  path.goalPolygon = 0;
  if (!impl_->query) return PathResult::Invalid;
  dtNavMeshQuery& q = *impl_->query;
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  const float a[3] = {from.x, from.y, from.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  // A polygon the caller already knows saves a lookup, and `from` is then used as it stands, not
  // moved onto the mesh. A ref that is no longer valid falls back to the nearest polygon.
  if (fromPolygon && q.isValidPolyRef(static_cast<dtPolyRef>(fromPolygon), &impl_->filter)) {
    startRef = static_cast<dtPolyRef>(fromPolygon);
    dtVcopy(start, a);
  } else if (dtStatusFailed(q.findNearestPoly(a, extents, &impl_->filter, &startRef, start)) || !startRef) {
    return PathResult::Invalid;
  }
  Impl& m = *impl_;
  endRef = static_cast<dtPolyRef>(PolygonOf(to, halfExtents));
  // PolygonOf leaves the goal's point on the mesh in goalOnMesh, so this copy must follow that
  // call.
  dtVcopy(end, m.goalOnMesh);
  if (!endRef) return PathResult::Invalid;
  // Set before the search, so it stays filled in even if a later step returns Invalid.
  path.goalPolygon = endRef;
  int count = 0;
  // In the open the way is the straight line: a walk along the mesh that
  // meets no edge settles it without the search (agents ask every few
  // frames, by the thousand).
  float hitT = 0, hitNormal[3];
  // Detour sets hitT to FLT_MAX when the ray reaches the end without meeting a wall. The ray is
  // followed in the xz plane only, so the last polygon must also be the goal's: otherwise a goal
  // on a bridge could pass for reached from the floor beneath it.
  if (startRef != endRef &&
      dtStatusSucceed(q.raycast(startRef, start, end, &impl_->filter, &hitT, hitNormal,
                                impl_->polys.data(), &count, kMaxPolys)) &&
      hitT == FLT_MAX && count > 0 && impl_->polys[static_cast<size_t>(count - 1)] == endRef) {
    path.polygons.assign(impl_->polys.begin(), impl_->polys.begin() + count);
    corners.push_back({start[0], start[1], start[2]});
    corners.push_back({end[0], end[1], end[2]});
    path.cornerPolygons.push_back(0);
    // Each entry is an index into path.polygons: a walk over three polygons gives 0 and 2.
    path.cornerPolygons.push_back(count - 1);
    return PathResult::Complete;
  }
  count = 0;
  const dtStatus status = q.findPath(startRef, endRef, start, end, &impl_->filter,
                                     impl_->polys.data(), &count, kMaxPolys);
  if (dtStatusFailed(status) || count == 0) return PathResult::Invalid;
  // For a goal it cannot reach, Detour still succeeds, with a corridor to the polygon it found
  // closest, so the last entry tells the two cases apart.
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
                                        impl_->straight.data(), nullptr, impl_->straightRefs.data(),
                                        &straightCount, kMaxPolys)))
    return PathResult::Invalid;
  path.polygons.assign(impl_->polys.begin(), impl_->polys.begin() + count);
  // Corners come in corridor order, so the walk through it goes one way.
  int along = 0;
  // Turns each corner's polygon ref into its index in the corridor. Detour gives the end corner
  // ref 0, which matches nothing, so it takes the last index outright: corridor A, B, C, D with
  // refs A, C, 0 gives 0, 2, 3.
  for (int i = 0; i < straightCount; ++i) {
    const float* p = &impl_->straight[static_cast<size_t>(i) * 3];
    corners.push_back({p[0], p[1], p[2]});
    const dtPolyRef ref = impl_->straightRefs[static_cast<size_t>(i)];
    int k = along;
    while (k < count && impl_->polys[static_cast<size_t>(k)] != ref) ++k;
    // A ref not found ahead leaves `along` where it was, so the indices never go backwards.
    if (k < count) along = k;
    path.cornerPolygons.push_back(i + 1 == straightCount ? count - 1 : along);
  }
  return partial ? PathResult::Partial : PathResult::Complete;
}

}  // namespace eng::detour
