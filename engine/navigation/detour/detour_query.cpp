#include "engine/navigation/detour/detour_query.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>

#include "engine/navigation/detour/detour_mesh.h"

namespace eng::detour {

namespace {

constexpr int kMaxNodes = 4096;
constexpr int kMaxPolys = 512;

}  // namespace

struct DetourQuery::Impl {
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // Mutable scratch: a query is logically const, its buffers are not.
  mutable std::array<dtPolyRef, kMaxPolys> polys{};
  mutable std::array<float, kMaxPolys * 3> straight{};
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
  if (dtStatusFailed(impl_->query->findNearestPoly(center, extents, &impl_->filter, &ref, at)) ||
      !ref)
    return false;
  nearest = {at[0], at[1], at[2]};
  return true;
}

PathResult DetourQuery::FindPath(Vec3 from, Vec3 to, Vec3 halfExtents,
                                 std::vector<Vec3>& corners) const {
  corners.clear();
  if (!impl_->query) return PathResult::Invalid;
  dtNavMeshQuery& q = *impl_->query;
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (dtStatusFailed(q.findNearestPoly(a, extents, &impl_->filter, &startRef, start)) ||
      !startRef || dtStatusFailed(q.findNearestPoly(b, extents, &impl_->filter, &endRef, end)) ||
      !endRef)
    return PathResult::Invalid;
  int count = 0;
  const dtStatus status = q.findPath(startRef, endRef, start, end, &impl_->filter,
                                     impl_->polys.data(), &count, kMaxPolys);
  if (dtStatusFailed(status) || count == 0) return PathResult::Invalid;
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
