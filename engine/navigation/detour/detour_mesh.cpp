// The Recast pipeline for one solo tile: rasterise, filter, carve the
// obstacles, erode by the agent's radius, partition, trace and triangulate,
// then pack the result into a Detour nav mesh.
#include "engine/navigation/detour/detour_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace eng::detour {

namespace {

// Detour's query filters match polygons by flag bits, so a polygon needs at least one bit set to
// be found; DetourQuery accepts all 16.
constexpr unsigned short kWalkableFlag = 1;

// Owns the intermediate results, so each early return of Build frees what exists by then. A stage
// not reached stays null, which the free functions accept.
struct RecastParts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

bool Fail(std::string& error, const char* what) {
  error = what;
  return false;
}

}  // namespace

// Also releases the packed tile data, which the mesh owns since Build passed DT_TILE_FREE_DATA.
DetourMesh::~DetourMesh() { dtFreeNavMesh(mesh_); }

// Each stage feeds the next, and a failing one sets error and returns null; on success error is
// left as it was, so callers test the pointer. Footprints are carved before the erosion, so the
// agent's radius is kept clear around them as well.
std::shared_ptr<const DetourMesh> DetourMesh::Build(const NavGeometry& geometry,
                                                    const NavBuildConfig& config,
                                                    std::string& error) {
  const int nv = static_cast<int>(geometry.vertices.size() / 3);
  const int nt = geometry.triangleCount();
  if (nt == 0 || std::none_of(geometry.walkable.begin(), geometry.walkable.end(),
                              [](uint8_t w) { return w != 0; })) {
    Fail(error, "no walkable ground (no collider on the walkable layers)");
    return nullptr;
  }
  const float cs = config.cellSize, ch = config.cellHeight;
  // Written as negated comparisons so that NaN is refused too. A radius of 0 is allowed.
  if (!(cs > 0) || !(ch > 0) || !(config.agentHeight > 0) || !(config.agentRadius >= 0)) {
    Fail(error, "cell size, cell height and agent height must be above 0");
    return nullptr;
  }

  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = config.maxSlope;
  // Limits become whole cells, rounded to the cautious side: clearance and radius up, climb down.
  // With ch 0.3 a height of 2 needs 7 cells and a climb of 0.4 allows 1; with cs 0.2 a radius of
  // 0.5 takes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(config.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(config.maxClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(config.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(config.maxEdgeLength / cs);
  cfg.maxSimplificationError = config.maxSimplificationError;
  // Recast counts areas in cells: 2 square units at cs 0.5 are 8 cells. The merge limit below is
  // already in cells, so its real size changes with cs.
  cfg.minRegionArea = static_cast<int>(config.minRegionArea / (cs * cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cs * 6;
  cfg.detailSampleMaxError = ch;
  rcCalcBounds(geometry.vertices.data(), nv, cfg.bmin, cfg.bmax);
  // Room above the highest surface for the agent's clearance.
  cfg.bmax[1] += config.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);
  // The product is taken as long long because 50000 x 50000 already overflows a 32-bit int. The
  // check comes before the heightfield is allocated; 4000 x 4000 cells is just allowed.
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<long long>(cfg.width) * cfg.height > 16'000'000) {
    Fail(error, "the ground is too large for one nav mesh tile at this cell size");
    return nullptr;
  }

  RecastParts r;
  r.solid = rcAllocHeightfield();
  if (!r.solid ||
      !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch)) {
    Fail(error, "out of memory for the heightfield");
    return nullptr;
  }
  // Walkable triangles get their area from their slope; solid-only ones stay
  // unwalkable whatever their slope.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), nv,
                          geometry.triangles.data(), nt, areas.data());
  for (int i = 0; i < nt; ++i)
    if (!geometry.walkable[static_cast<size_t>(i)]) areas[static_cast<size_t>(i)] = RC_NULL_AREA;
  if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), nv, geometry.triangles.data(),
                            areas.data(), nt, *r.solid, cfg.walkableClimb)) {
    Fail(error, "could not rasterise the colliders");
    return nullptr;
  }
  // This filter can turn spans walkable, such as a kerb within climb height, while the next two
  // only clear them, so it runs first.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);

  r.compact = rcAllocCompactHeightfield();
  if (!r.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                               *r.solid, *r.compact)) {
    Fail(error, "could not build the compact heightfield");
    return nullptr;
  }
  // Not needed past this point; freeing it now lowers the peak memory, and the null keeps
  // ~RecastParts from freeing it twice.
  rcFreeHeightField(r.solid);
  r.solid = nullptr;
  // Spans merged from the ground and a block on it may have kept the
  // ground's walkable area; the footprint settles it.
  for (const NavFootprint& f : geometry.footprints)
    rcMarkConvexPolyArea(&ctx, f.points.data(), f.count, f.minY, f.maxY, RC_NULL_AREA, *r.compact);
  // Monotone partitioning: about twice as fast as the watershed on open
  // maps with blocks, and the long thin polygons it makes cost nothing to
  // paths or crowds.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact) ||
      !rcBuildRegionsMonotone(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    Fail(error, "could not partition the walkable area");
    return nullptr;
  }
  r.contours = rcAllocContourSet();
  if (!r.contours ||
      !rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours)) {
    Fail(error, "could not trace the walkable area's outlines");
    return nullptr;
  }
  r.polys = rcAllocPolyMesh();
  if (!r.polys || !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys)) {
    Fail(error, "could not triangulate the walkable area");
    return nullptr;
  }
  // Recast reports success with no polygons, for example when the erosion eats a narrow strip
  // whole, so this needs its own test.
  if (r.polys->npolys == 0) {
    Fail(error, "no walkable area is left once obstacles and the agent's radius are taken off");
    return nullptr;
  }
  r.detail = rcAllocPolyMeshDetail();
  if (!r.detail || !rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *r.detail)) {
    Fail(error, "could not build the height detail");
    return nullptr;
  }
  // Detour indexes vertices with 16 bits and refuses this many; testing here gives a clearer
  // message than the packing failure.
  if (r.polys->nverts >= 0xffff) {
    Fail(error, "the nav mesh has too many vertices for one tile");
    return nullptr;
  }
  for (int i = 0; i < r.polys->npolys; ++i)
    r.polys->flags[i] = r.polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = r.polys->verts;
  params.vertCount = r.polys->nverts;
  params.polys = r.polys->polys;
  params.polyAreas = r.polys->areas;
  params.polyFlags = r.polys->flags;
  params.polyCount = r.polys->npolys;
  params.nvp = r.polys->nvp;
  params.detailMeshes = r.detail->meshes;
  params.detailVerts = r.detail->verts;
  params.detailVertsCount = r.detail->nverts;
  params.detailTris = r.detail->tris;
  params.detailTriCount = r.detail->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = config.agentHeight;
  params.walkableRadius = config.agentRadius;
  params.walkableClimb = config.maxClimb;
  // Polygon vertices are stored as cell offsets from bmin, so bmin, cs and ch must be the values
  // they were built with.
  std::copy(r.polys->bmin, r.polys->bmin + 3, params.bmin);
  std::copy(r.polys->bmax, r.polys->bmax + 3, params.bmax);
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    Fail(error, "could not pack the nav mesh");
    return nullptr;
  }
  std::shared_ptr<DetourMesh> out(new DetourMesh());
  out->mesh_ = dtAllocNavMesh();
  if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    // The mesh takes over data only when init succeeds; until then it must be freed here.
    dtFree(data);
    Fail(error, "could not load the packed nav mesh");
    return nullptr;
  }
  out->polygons_ = r.polys->npolys;
  // The top includes the headroom added to cfg.bmax: a highest vertex at 3 with agent height 2
  // gives 5.
  out->boundsMin_ = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]};
  out->boundsMax_ = {cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]};
  out->CollectEdges();
  return out;
}

void DetourMesh::CollectEdges() {
  const dtNavMesh& nav = *mesh_;
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* a = &tile->verts[poly.verts[v] * 3];
        // The modulo closes the outline: in a quad, corner 3 joins corner 0. An edge shared by two
        // polygons is listed twice, once from each.
        const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
        edges_.push_back({a[0], a[1], a[2]});
        edges_.push_back({b[0], b[1], b[2]});
      }
    }
  }
}

}  // namespace eng::detour
