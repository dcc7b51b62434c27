#include "bench/stage/raw_stage.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/stage/measured_span.h"

namespace stage_bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Has to agree with the constant of the same name in stage_layout.cpp, or the zombies would be
// placed by another idea of ground than the mesh is built from.
constexpr int kGroundLayer = 11;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// --- The navigation mesh, built with Recast from the map's boxes -----------

void AddBoxTriangles(const Box& b, std::vector<float>& verts, std::vector<int>& tris) {
  const float c = std::cos(b.yawDegrees * kDegrees), s = std::sin(b.yawDegrees * kDegrees);
  // All boxes share one vertex list, so face indices are shifted by what is already there: the
  // second box starts at 8.
  const int first = static_cast<int>(verts.size() / 3);
  // The bits of i pick the corner: 1 for +x, 2 for +y, 4 for +z. Corner 6 is therefore -x, +y, +z,
  // which is what the face table relies on.
  for (int i = 0; i < 8; ++i) {
    const float lx = (i & 1 ? 1.0f : -1.0f) * b.halfExtents.x;
    const float ly = (i & 2 ? 1.0f : -1.0f) * b.halfExtents.y;
    const float lz = (i & 4 ? 1.0f : -1.0f) * b.halfExtents.z;
    // +z turns towards +x for a positive yaw.
    verts.push_back(b.center.x + c * lx + s * lz);
    verts.push_back(b.center.y + ly);
    verts.push_back(b.center.z - s * lx + c * lz);
  }
  // Counter-clockwise seen from outside, as Recast takes its up faces.
  static constexpr int kFaces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                        {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
  for (const auto& f : kFaces)
    for (int v : f) tris.push_back(first + v);
}

// Detour allocates the mesh itself, so it must go back through Detour's own free function and not
// through delete.
struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Builds a mesh of a single tile, each stage reading what the one before it made. The ok flag
// carries the outcome along, so a failed stage skips the later ones but still reaches the shared
// clean-up. Returns null with the error set on failure.
std::unique_ptr<dtNavMesh, NavMeshDeleter> BuildNavMesh(const StageLayout& layout, const RawNavSettings& s,
                                                         std::string& error) {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<bool> ground;  // per triangle: may be stood on (obstacles never are)
  for (const Box& b : layout.boxes) {
    AddBoxTriangles(b, verts, tris);
    // Each box adds 12 triangles. The resize gives this box's answer to the new entries only and
    // leaves the earlier ones as they were.
    ground.resize(tris.size() / 3, b.layer == kGroundLayer);
  }
  const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Rounded up, so the clearance in cells is not less than the agent's height: 1.9 with cells of
  // 0.2 is 9.5, thus 10 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  // Rounded down, so the climb in cells does not exceed the setting: 0.5 with cells of 0.2 is 2.5,
  // thus 2 cells.
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // As the engine cuts its meshes.
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Turns square units into a number of cells: an area of 2 at a cell size of 0.5 gives 8.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6 * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
  // The bounds end at the highest vertex, so this adds an agent's height of room above it.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  rcHeightfield* hf = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* cset = rcAllocContourSet();
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
  bool ok = rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  if (ok) {
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    // The marking above goes by slope alone, so the flat tops of blocks come out walkable too and
    // are cleared here. Their triangles are still rasterized, which is what makes them obstacles.
    for (int i = 0; i < nt; ++i)
      if (!ground[static_cast<size_t>(i)]) areas[static_cast<size_t>(i)] = RC_NULL_AREA;
    ok = rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb);
  }
  if (ok) {
    // The three filters change the heightfield's spans in place, so they must run before the
    // compact field is made from it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    // The chain stops at the first stage that fails. Erosion has to come before the regions are
    // cut: it keeps the mesh an agent's radius away from walls and edges, so that paths can treat
    // the agent as a point.
    ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
         rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
         rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
         rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
         rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
  }
  unsigned char* data = nullptr;
  int size = 0;
  if (ok) {
    // Detour's default query filter passes over a polygon whose flags are 0, so walkable polygons
    // need a bit set before the data is created.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    ok = dtCreateNavMeshData(&p, &data, &size);
  }
  // The Detour data is a separate buffer with its own copy, so the working objects can go whether
  // or not the build succeeded.
  rcFreeHeightField(hf);
  rcFreeCompactHeightfield(chf);
  rcFreeContourSet(cset);
  rcFreePolyMesh(pmesh);
  rcFreePolyMeshDetail(dmesh);
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(ok ? dtAllocNavMesh() : nullptr);
  // DT_TILE_FREE_DATA hands the buffer to the mesh, but only when init succeeds. After a failure
  // it still belongs to this function and is freed below.
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    if (data) dtFree(data);
    error = "raw run: the navigation mesh of the bench map did not build";
    return nullptr;
  }
  return mesh;
}

// --- Bullet -------------------------------------------------------------------

// As the game filters its pairs: layers the collision matrix keeps apart
// never meet, and only where a dynamic body takes part can anything push, so
// other pairs never reach the narrow phase.
class DynamicPairsOnly final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
  }
};

// Bullet's own contact pools, sized for the pile: a horde crowded round the
// character holds about 30 manifolds per body, and Bullet takes each one
// past its fixed pool from the heap (the engine's pools grow in chunks
// instead, bullet_pools.h).
btDefaultCollisionConstructionInfo PoolSizes(int bodies) {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = std::max(16384, 32 * bodies);
  info.m_defaultMaxCollisionAlgorithmPoolSize = std::max(16384, 32 * bodies);
  return info;
}

// The solver's working arrays grow with the most contacts a step has seen,
// which a pile-up raises frame after frame: room for the horde is taken
// before the run, as the engine takes it when the map is built.
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
 public:
  void Reserve(int bodies, int contacts) {
    m_tmpSolverBodyPool.reserve(bodies + 1);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(2 * contacts);
  }
};

struct Physics {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  ReservedSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  DynamicPairsOnly filter;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  const RawLayers& layers;

  Physics(const RawLayers& l, int bodies) : config(PoolSizes(bodies)), layers(l) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // As the engine sets its broadphase up (bullet_scene.cpp).
    broadphase.setVelocityPrediction(0.5f);
    // The boxes of what moves are refitted each step, not every block's.
    world.setForceUpdateAllAabbs(false);
  }
  ~Physics() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& pose, bool kinematic, int layer) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && !kinematic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = bodies.back().get();
    if (kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(body, static_cast<int>(1u << layer), static_cast<int>(layers.masks[static_cast<size_t>(layer)]));
    return body;
  }
};

// The way from an agent to the goal, found and kept as the game's zombies
// find and keep theirs: the straight line when a walk along the mesh meets no
// edge, else the searched path; kept while the goal stays on the polygon it
// was found for and the agent on its corridor. The agent heads for the first
// corner of it ahead that is further than 0.1 away, or for the goal.
constexpr float kQueryExtents[3] = {1, 2, 1};
constexpr int kMaxPolys = 512;
struct Scratch {
  dtPolyRef polys[kMaxPolys];
  dtPolyRef refs[kMaxPolys];
  float corners[kMaxPolys * 3];
};
struct KeptWay {
  std::vector<dtPolyRef> polys;  // the corridor
  std::vector<float> corners;    // x, y, z each
  std::vector<int> cornerPolys;  // index in polys entered at each corner
  dtPolyRef goal = 0;
};

// False when no way was found (the agent then heads for the goal).
bool FindWay(const dtNavMeshQuery& q, const dtQueryFilter& filter, dtPolyRef from, const float* at, dtPolyRef goalRef,
             const float* goal, KeptWay& way, Scratch& s) {
  way.polys.clear();
  way.corners.clear();
  way.cornerPolys.clear();
  way.goal = 0;
  if (!from || !goalRef) return false;
  float t = 0, normal[3];
  int count = 0;
  if (from != goalRef &&
      dtStatusSucceed(q.raycast(from, at, goal, &filter, &t, normal, s.polys, &count, kMaxPolys)) &&
      t == FLT_MAX && count > 0 && s.polys[count - 1] == goalRef) {
    way.polys.assign(s.polys, s.polys + count);
    way.corners.insert(way.corners.end(), {at[0], at[1], at[2], goal[0], goal[1], goal[2]});
    way.cornerPolys.insert(way.cornerPolys.end(), {0, count - 1});
    way.goal = goalRef;
    return true;
  }
  count = 0;
  if (dtStatusFailed(q.findPath(from, goalRef, at, goal, &filter, s.polys, &count, kMaxPolys)) || !count)
    return false;
  float end[3] = {goal[0], goal[1], goal[2]};
  if (s.polys[count - 1] != goalRef) q.closestPointOnPoly(s.polys[count - 1], goal, end, nullptr);
  int corners = 0;
  if (dtStatusFailed(q.findStraightPath(at, end, s.polys, count, s.corners, nullptr, s.refs, &corners, kMaxPolys)))
    return false;
  way.polys.assign(s.polys, s.polys + count);
  int along = 0;
  for (int i = 0; i < corners; ++i) {
    way.corners.insert(way.corners.end(), {s.corners[i * 3], s.corners[i * 3 + 1], s.corners[i * 3 + 2]});
    int k = along;
    while (k < count && s.polys[k] != s.refs[i]) ++k;
    if (k < count) along = k;
    way.cornerPolys.push_back(i + 1 == corners ? count - 1 : along);
  }
  way.goal = goalRef;
  return true;
}

const float* Aim(const dtNavMeshQuery& q, const dtQueryFilter& filter, dtPolyRef from, const float* at,
                 dtPolyRef goalRef, const float* goal, KeptWay& way, Scratch& s) {
  int along = -1;
  if (way.goal && way.goal == goalRef)
    for (size_t i = 0; i < way.polys.size() && along < 0; ++i)
      if (way.polys[i] == from) along = static_cast<int>(i);
  if (along < 0) {
    if (!FindWay(q, filter, from, at, goalRef, goal, way, s)) return goal;
    along = 0;
  }
  const size_t n = way.cornerPolys.size();
  for (size_t i = 1; i + 1 < n; ++i) {
    if (way.cornerPolys[i] <= along) continue;
    const float* c = &way.corners[i * 3];
    const float dx = c[0] - at[0], dz = c[2] - at[2];
    if (dx * dx + dz * dz > 0.01f) return c;
  }
  return goal;
}

// --- The character's walk, as the game walks it ----------------------------------

// Room left between the swept character and what stopped it, and the share
// of a graze that does not count as going into a surface (as the engine's
// sweep has them).
constexpr btScalar kSkin = 0.005f;
constexpr btScalar kGrazing = 0.01f;
constexpr float kGroundProbe = 0.5f;  // above and below the feet

struct UnyieldingSweep final : btCollisionWorld::ConvexResultCallback {
  UnyieldingSweep(const btCollisionObject* self, btVector3 motion) : self_(self), motion_(motion) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ConvexResultCallback::needsCollision(proxy)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Zombie bodies in the way are the step's to push.
    return o != self_ && o->isStaticOrKinematicObject();
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(motion_) > -kGrazing * motion_.length()) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    normal = n;
    found = true;
    return r.m_hitFraction;
  }
  const btCollisionObject* self_;
  btVector3 motion_;
  btVector3 normal{0, 0, 0};
  bool found = false;
};

// How far the character gets of `delta`: straight on, then up to twice
// along what it met.
btVector3 Sweep(const btDiscreteDynamicsWorld& world, const btRigidBody& body, btVector3 delta) {
  const auto* shape = static_cast<const btConvexShape*>(body.getCollisionShape());
  const btTransform start = body.getWorldTransform();
  btVector3 moved(0, 0, 0), remaining = delta;
  for (int leg = 0; leg < 3; ++leg) {
    const btScalar length = remaining.length();
    if (length < 1e-6f) break;
    btTransform from = start, to = start;
    from.setOrigin(start.getOrigin() + moved);
    to.setOrigin(from.getOrigin() + remaining);
    UnyieldingSweep cb(&body, remaining);
    cb.m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
    cb.m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
    world.convexSweepTest(shape, from, to, cb);
    if (!cb.found) {
      moved += remaining;
      break;
    }
    const btVector3 advance = remaining * (std::max(btScalar(0), cb.m_closestHitFraction * length - kSkin) / length);
    moved += advance;
    btVector3 rest = remaining - advance, n = cb.normal;
    if (n.length2() > 0) n.normalize();
    remaining = rest - n * rest.dot(n);
  }
  return moved;
}

bool GroundUnder(const btDiscreteDynamicsWorld& world, const btVector3& feet, int groundLayer) {
  const btVector3 from = feet + btVector3(0, kGroundProbe, 0), to = feet - btVector3(0, kGroundProbe, 0);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = 1 << groundLayer;
  world.rayTest(from, to, cb);
  return cb.hasHit();
}

// What of `step` keeps the feet on the ground: all of it, the part along x
// or z that does (sliding along the edge), or nothing.
btVector3 StepOnGround(const btDiscreteDynamicsWorld& world, const btVector3& feet, const btVector3& step,
                       int groundLayer) {
  if (!GroundUnder(world, feet, groundLayer) || GroundUnder(world, feet + step, groundLayer)) return step;
  const btVector3 alongX(step.x(), 0, 0), alongZ(0, 0, step.z());
  const bool x = step.x() != 0 && GroundUnder(world, feet + alongX, groundLayer);
  const bool z = step.z() != 0 && GroundUnder(world, feet + alongZ, groundLayer);
  if (x && z) return std::abs(step.x()) >= std::abs(step.z()) ? alongX : alongZ;
  if (x) return alongX;
  if (z) return alongZ;
  return btVector3(0, 0, 0);
}

btTransform PoseAt(Float3 p, float yawDegrees = 0) {
  return btTransform(btQuaternion(btVector3(0, 1, 0), yawDegrees * kDegrees), btVector3(p.x, p.y, p.z));
}

}  // namespace

bool RunRaw(const StageOptions& options, const StageLayout& layout, const RawNavSettings& nav,
            const RawZombieSettings& zs, const RawLayers& layers, Figures& figures, std::string& error) {
  auto mesh = BuildNavMesh(layout, nav, error);
  if (!mesh) return false;
  const size_t count = layout.zombies.size();
  const int agentCount = static_cast<int>((count + 1) / 2);
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  if (agentCount > static_cast<int>(nav.maxAgents)) {
    error = "--zombies " + std::to_string(count) + ": more agents than the bench crowd's maxAgents (" +
            std::to_string(static_cast<int>(nav.maxAgents)) + ")";
    return false;
  }
  if (!crowd->init(static_cast<int>(nav.maxAgents), nav.maxAgentRadius, mesh.get())) {
    error = "raw run: the crowd did not start";
    return false;
  }

  Physics physics(layers, static_cast<int>(layout.boxes.size() + count + 1));
  for (const Box& b : layout.boxes) {
    physics.shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.halfExtents.x, b.halfExtents.y, b.halfExtents.z)));
    // Asleep, as the engine files its static blocks: bodies come to them.
    physics.Add(physics.shapes.back().get(), 0, PoseAt(b.center, b.yawDegrees), false, b.layer)
        ->forceActivationState(ISLAND_SLEEPING);
  }
  // Capsule shapes stand on their foot: the collider's centre is half its
  // height up.
  // Capsules at the zombies' size, as their colliders follow their scale.
  const float agentRadius = zs.agentCapsuleRadius * zs.agentScale, agentHeight = zs.agentCapsuleHeight * zs.agentScale;
  const float bodyRadius = zs.bodyCapsuleRadius * zs.bodyScale, bodyHeight = zs.bodyCapsuleHeight * zs.bodyScale;
  physics.shapes.push_back(std::make_unique<btCapsuleShape>(agentRadius, agentHeight - 2 * agentRadius));
  btCollisionShape* agentShape = physics.shapes.back().get();
  physics.shapes.push_back(std::make_unique<btCapsuleShape>(bodyRadius, bodyHeight - 2 * bodyRadius));
  btCollisionShape* bodyShape = physics.shapes.back().get();
  const float agentLift = agentHeight / 2, bodyLift = bodyHeight / 2;
  // As the character's template has it (Players/CharacterBase).
  constexpr float kCharacterRadius = 0.35f, kCharacterHeight = 1.9f, kCharacterMass = 70;
  physics.shapes.push_back(std::make_unique<btCapsuleShape>(kCharacterRadius, kCharacterHeight - 2 * kCharacterRadius));
  btRigidBody* character = physics.Add(physics.shapes.back().get(), kCharacterMass,
                                       PoseAt({layout.start.x, layout.start.y + kCharacterHeight / 2, layout.start.z}),
                                       false, layers.player);
  character->setLinearFactor(btVector3(1, 0, 1));
  character->setAngularFactor(btVector3(0, 0, 0));
  character->setGravity(btVector3(0, 0, 0));
  // As the engine sets up a body with a frozen axis: no gyroscopic term,
  // which would ignore the freeze.
  character->setFlags(character->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  character->setActivationState(DISABLE_DEACTIVATION);

  struct Agent {
    int crowdIndex;
    btRigidBody* body;
    int nextUpdate;  // frame of its next velocity
    KeptWay way;
  };
  std::vector<Agent> agents;
  std::vector<btRigidBody*> bodies;
  dtCrowdAgentParams ap{};
  ap.radius = zs.agentRadius;
  ap.height = zs.agentHeight;
  // A velocity set directly is taken at once, as the engine's agents take
  // it: no acceleration limits the change.
  ap.maxAcceleration = 1e6f;
  ap.maxSpeed = zs.agentSpeed;
  // As the engine's crowd configures its agents: separation, no local
  // obstacle avoidance.
  ap.collisionQueryRange = std::max(zs.agentRadius * 4, 1.0f);
  ap.pathOptimizationRange = std::max(zs.agentRadius * 30, 4.0f);
  ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  ap.separationWeight = 2;
  for (size_t i = 0; i < count; ++i) {
    const Float3 at = layout.zombies[i];
    if (IsAgent(i)) {
      const float p[3] = {at.x, at.y, at.z};
      const int index = crowd->addAgent(p, &ap);
      if (index < 0) {
        error = "raw run: the crowd refused an agent";
        return false;
      }
      agents.push_back({index, physics.Add(agentShape, 0, PoseAt({at.x, at.y + agentLift, at.z}), true, layers.enemy), 0, {}});
      // Room for a long way round, so a longer one found mid-run does not
      // allocate (the game's zombies keep theirs as they grow).
      KeptWay& way = agents.back().way;
      way.polys.reserve(kMaxPolys);
      way.corners.reserve(kMaxPolys * 3);
      way.cornerPolys.reserve(kMaxPolys);
    } else {
      btRigidBody* b = physics.Add(bodyShape, zs.bodyMass, PoseAt({at.x, at.y + bodyLift, at.z}), false, layers.enemy);
      b->setLinearFactor(btVector3(1, 0, 1));
      b->setAngularFactor(btVector3(0, 1, 0));
      b->setGravity(btVector3(0, 0, 0));
      b->setFlags(b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
      bodies.push_back(b);
    }
  }

  // Room for the contacts of a dense pile, as the engine reserves it for
  // its scene (bullet_pools.h: eight manifolds of two points per body).
  physics.solver.Reserve(static_cast<int>(physics.bodies.size()), 16 * static_cast<int>(physics.bodies.size()));

  const dtNavMeshQuery* query = crowd->getNavMeshQuery();
  const dtQueryFilter filter;
  Scratch scratch;
  std::mt19937 random(static_cast<uint32_t>(options.seed));
  std::uniform_int_distribution<int> framesAhead(1, 3);
  // A body's velocity chosen in the chase waits for the next step, as the
  // game's zombies hand theirs to the physics step; one within reach of
  // the character chooses none and keeps what the simulation left it.
  std::vector<btVector3> bodyVelocity(bodies.size(), btVector3(0, 0, 0));
  std::vector<uint8_t> bodySteered(bodies.size(), 0);
  constexpr float kCharacterLift = kCharacterHeight / 2;
  const float turnRate = kRouteSpeed / kRouteRadius;
  const float dt = kFrameSeconds;
  Clock::duration physicsTime{}, navigationTime{}, gameTime{};
  long allocationsBefore = 0;
  const int total = options.warmup + options.frames;
  for (int frame = 0; frame < total; ++frame) {
    if (frame == options.warmup) {
      physicsTime = navigationTime = gameTime = {};
      allocationsBefore = bench::AllocationCount();
      bench::ArmAllocationTrap(true);
      ZS_MEASURED_BEGIN();
    }
    const auto t0 = Clock::now();
    const btVector3 before = character->getWorldTransform().getOrigin();
    // The physics step: agents' bodies follow their agents (placed there, as
    // the engine places a body its transform was moved for: no velocity of
    // their own for the solver), facing the character as the zombies turn;
    // bodies take the velocity chosen last frame and turn to the character.
    for (const Agent& a : agents) {
      const float* p = crowd->getAgent(a.crowdIndex)->npos;
      const float yaw = std::atan2(before.x() - p[0], before.z() - p[2]);
      const btTransform pose(btQuaternion(btVector3(0, 1, 0), yaw), btVector3(p[0], p[1] + agentLift, p[2]));
      a.body->setWorldTransform(pose);
      a.body->setInterpolationWorldTransform(pose);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
      btTransform pose = bodies[i]->getWorldTransform();
      const btVector3 p = pose.getOrigin();
      pose.setRotation(btQuaternion(btVector3(0, 1, 0), std::atan2(before.x() - p.x(), before.z() - p.z())));
      bodies[i]->setWorldTransform(pose);
      bodies[i]->setInterpolationWorldTransform(pose);
      if (bodySteered[i]) bodies[i]->setLinearVelocity(bodyVelocity[i]);
      bodySteered[i] = 0;
      bodies[i]->activate();
    }
    // The character walks as the finger held off to the side walks it in
    // the game: the heading the finger gave last frame, at the route's
    // speed, from wherever it is (held up in a crowd it falls behind the
    // route rather than forcing its way back); kept on the ground, swept
    // against blocks and agents, with no velocity of its own.
    character->setLinearVelocity(btVector3(0, 0, 0));
    if (frame > 1) {
      const float turned = turnRate * static_cast<float>(frame) * dt;
      const btVector3 walk = btVector3(std::sin(turned), 0, std::cos(turned)) * (kRouteSpeed * dt);
      const btVector3 feet = before - btVector3(0, kCharacterLift, 0);
      const btVector3 step = StepOnGround(physics.world, feet, walk, kGroundLayer);
      // Only the boxes that may lie in the way are brought up to date for
      // the sweep; the step refits the rest.
      const btScalar reach = step.length() + kCharacterRadius + 1;
      for (const Agent& a : agents)
        if ((a.body->getWorldTransform().getOrigin() - before).length2() < reach * reach)
          physics.world.updateSingleAabb(a.body);
      btTransform pose = character->getWorldTransform();
      pose.setOrigin(before + Sweep(physics.world, *character, step));
      character->setWorldTransform(pose);
      character->setInterpolationWorldTransform(pose);
    }
    physics.world.stepSimulation(dt, 0, dt);
    const auto t1 = Clock::now();

    // The chase: towards the character, agents every one to three frames,
    // by the first corner of their way there as the game's agents go.
    const btVector3 target = character->getWorldTransform().getOrigin();
    const btVector3 targetFeet = target - btVector3(0, kCharacterLift, 0);
    const float goal[3] = {target.x(), layout.start.y, target.z()};
    dtPolyRef goalRef = 0;
    float goalOnMesh[3];
    query->findNearestPoly(goal, kQueryExtents, &filter, &goalRef, goalOnMesh);
    for (Agent& a : agents) {
      const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex);
      const float* p = ag->npos;
      const btVector3 at(p[0], p[1], p[2]);
      if ((at - targetFeet).length2() < zs.agentReach2) continue;  // on the character: no more steering
      if (frame < a.nextUpdate) continue;
      a.nextUpdate = frame + framesAhead(random);
      const float* aim = Aim(*query, filter, ag->corridor.getFirstPoly(), p, goalRef, goalOnMesh, a.way, scratch);
      btVector3 d(aim[0] - p[0], aim[1] - p[1], aim[2] - p[2]);
      const float length = d.length();
      if (length > 1e-5f) d *= zs.agentSpeed / length;
      const float v[3] = {d.x(), d.y(), d.z()};
      crowd->requestMoveVelocity(a.crowdIndex, v);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
      const btVector3 feet = bodies[i]->getWorldTransform().getOrigin() - btVector3(0, bodyLift, 0);
      btVector3 d = targetFeet - feet;
      if (d.length2() < zs.bodyReach2) continue;
      const float length = d.length();
      // Aimed at the character's feet and then held to the ground, as the
      // engine holds a body with a frozen height.
      bodyVelocity[i] = length > 1e-5f ? d * (zs.bodySpeed / length) * bodies[i]->getLinearFactor() : btVector3(0, 0, 0);
      bodySteered[i] = 1;
    }
    const auto t2 = Clock::now();

    crowd->update(dt, nullptr);
    const auto t3 = Clock::now();
    physicsTime += t1 - t0;
    gameTime += t2 - t1;
    navigationTime += t3 - t2;
  }
  ZS_MEASURED_END();
  bench::ArmAllocationTrap(false);
  const double frames = options.frames;
  figures = {};
  figures.zombies = static_cast<int>(count);
  figures.frames = options.frames;
  figures.raw = true;
  figures.physicsMs = Ms(physicsTime) / frames;
  figures.navigationMs = Ms(navigationTime) / frames;
  figures.gameMs = Ms(gameTime) / frames;
  figures.msPerFrame = figures.physicsMs + figures.navigationMs + figures.gameMs;
  figures.allocsPerFrame = static_cast<double>(bench::AllocationCount() - allocationsBefore) / frames;
  const btVector3 at = character->getWorldTransform().getOrigin();
  double distances = 0;
  for (const Agent& a : agents) {
    const float* p = crowd->getAgent(a.crowdIndex)->npos;
    distances += btVector3(p[0] - at.x(), 0, p[2] - at.z()).length();
  }
  for (btRigidBody* b : bodies) {
    const btVector3 p = b->getWorldTransform().getOrigin();
    distances += btVector3(p.x() - at.x(), 0, p.z() - at.z()).length();
  }
  figures.meanDistance = count ? distances / static_cast<double>(count) : 0;
  return true;
}

}  // namespace stage_bench
