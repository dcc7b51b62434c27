#pragma once
// Inside the Bullet backend only: the object table behind BulletScene's
// handles, conversions between engine and Bullet maths, and shapes that can
// be resized in place (an entity that shrinks every frame must not allocate).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/bullet/bullet_pools.h"
#include "engine/physics/bullet/bullet_scene.h"

namespace eng::bullet {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

// Flags kept in btCollisionObject::getUserIndex3(), read by the pair filter
// and the query callbacks without a table lookup.
enum ObjectFlags : int {
  kFlagTrigger = 1 << 0,
  kFlagDynamic = 1 << 1,   // a dynamic body, or a trigger moving with one
  kFlagBody = 1 << 2,      // a body, or a trigger moving with one
};

// Shapes no smaller than this, so a collapsed scale never divides by zero.
constexpr btScalar kMinDimension = 1e-3f;

class BoxShape final : public btBoxShape {
 public:
  explicit BoxShape(const btVector3& halfExtents) : btBoxShape(halfExtents) {}
  void Resize(const btVector3& halfExtents) {
    // The margin is re-derived as the constructor does: the default, reduced
    // for thin boxes, and the box keeps exactly its half extents.
    btConvexInternalShape::setMargin(CONVEX_DISTANCE_MARGIN);
    setImplicitShapeDimensions(halfExtents - btVector3(getMargin(), getMargin(), getMargin()));
    setSafeMargin(halfExtents);
  }
};

class SphereShape final : public btSphereShape {
 public:
  explicit SphereShape(btScalar radius) : btSphereShape(radius) {}
  void Resize(btScalar radius) { setUnscaledRadius(radius); }
};

// A capsule along any axis, resizable: radius and half the length of its
// straight part.
class CapsuleShape final : public btCapsuleShape {
 public:
  CapsuleShape(int axis, btScalar radius, btScalar halfHeight) {
    m_upAxis = axis;
    Resize(radius, halfHeight);
  }
  void Resize(btScalar radius, btScalar halfHeight) {
    m_collisionMargin = radius;
    m_implicitShapeDimensions.setValue(radius, radius, radius);
    m_implicitShapeDimensions[m_upAxis] = halfHeight;
  }
};

std::unique_ptr<btConvexInternalShape> MakeShape(const ShapeDesc& desc);
void ResizeShapeInPlace(btConvexInternalShape& shape, const ShapeDesc& desc);

struct Object {
  std::unique_ptr<btCollisionObject> co;  // a btRigidBody for bodies
  btRigidBody* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;       // bodies of several parts
  // A body of one part placed off its origin (a capsule centred at a
  // zombie's waist) keeps that part as its own shape, with the Bullet object
  // at the part: Bullet's transform is the body's pose times `offset`. A
  // compound of one child would cost every pair it meets a compound
  // algorithm, allocated with the pair.
  btTransform offset = btTransform::getIdentity();
  bool hasOffset = false;
  std::vector<std::unique_ptr<btConvexInternalShape>> parts;
  std::vector<ShapeDesc> descs;
  std::vector<int32_t> owners;   // collider slot of each part
  std::vector<uint32_t> groups;  // layer bit of each part
  BodyProps props;
  bool trigger = false;
  bool aabbStale = false;  // moved since its box in the broadphase was last made

  // The body's pose as Bullet's transform and back.
  btTransform ToWorld(const Pose& pose) const { return hasOffset ? ToBt(pose) * offset : ToBt(pose); }
  Pose PoseOf(const btTransform& world) const {
    return FromBt(hasOffset ? world * offset.inverse() : world);
  }

  int PartOf(int childIndex) const {
    return compound && childIndex >= 0 && childIndex < static_cast<int>(parts.size()) ? childIndex
                                                                                       : 0;
  }
  int32_t OwnerOf(int childIndex) const { return owners.empty() ? -1 : owners[static_cast<size_t>(PartOf(childIndex))]; }
};

struct BulletScene::Impl {
  // Bullet's own fixed pools stay small: manifolds and pair algorithms come
  // from the dispatcher's pools, which grow with the scene (Reserve).
  static constexpr int kBulletPoolSize = 64;
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kBulletPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kBulletPoolSize;
    return info;
  }
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  PooledDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  PooledSolver solver;
  std::unique_ptr<btOverlapFilterCallback> pairFilter;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<Object>> objects;
  std::vector<int32_t> freeObjects;
  btEmptyShape emptyShape;  // the shape of every body of no part
  Vec3 gravity{0, -9.81f, 0};
  std::array<uint32_t, 32> layerMasks = AllLayers();

  static std::array<uint32_t, 32> AllLayers() {
    std::array<uint32_t, 32> all;
    all.fill(0xffffffffu);
    return all;
  }
  // The layers an object of `group` (its parts' layer bits) may meet.
  uint32_t MaskOf(uint32_t group) const {
    uint32_t mask = 0;
    for (uint32_t bits = group; bits; bits &= bits - 1) mask |= layerMasks[static_cast<size_t>(__builtin_ctz(bits))];
    return mask;
  }
  void SetProxyGroup(Object& o, uint32_t group);
  // Room for the contacts of `bodies` bodies crowded together, taken as
  // bodies are added (see bullet_pools.h).
  int bodies = 0, reservedBodies = 0;
  void ReserveFor(int bodyCount);

  Object& At(int32_t handle) const { return *objects[static_cast<size_t>(handle)]; }
  int32_t Store(std::unique_ptr<Object> object);
  void AddToWorld(Object& o, uint32_t group);
  void RemoveFromWorld(Object& o);
  // Bodies resting on or touching `co` are woken, so they notice when it
  // moves or goes away.
  void WakeAround(const btCollisionObject& co);
  // Bodies moved between steps have their broadphase boxes made again only
  // when something looks at the broadphase before the step, which remakes
  // the boxes of every awake object anyway: thousands of bodies pushed from
  // their transforms each step would otherwise pay for it twice.
  std::vector<int32_t> staleAabbs;
  void MarkAabbStale(int32_t handle);
  void FlushAabbs();
  // Only those whose present box meets [lo, hi]; the others stay marked.
  void FlushAabbsNear(const btVector3& lo, const btVector3& hi);
  // Only those on a layer of `layerMask`, which are all a query filtered by
  // it can meet; the others stay marked.
  void FlushAabbsOn(uint32_t layerMask);
};

// The object table of a collision object, for callbacks that only see Bullet.
inline const Object* ObjectOf(const BulletScene::Impl& impl, const btCollisionObject* co) {
  const int handle = co->getUserIndex();
  if (handle < 0 || handle >= static_cast<int>(impl.objects.size())) return nullptr;
  return impl.objects[static_cast<size_t>(handle)].get();
}

}  // namespace eng::bullet
