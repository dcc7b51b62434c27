// Ray casts, sphere casts, sphere overlaps and the sweep that moves a body
// without passing through what stands still. Every query tests the layer of
// the exact shape part it meets (a body's parts may sit on different layers)
// and lets the engine refuse a collider (one being destroyed).
#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/bullet_internal.h"
#include "engine/physics/bullet/bullet_scene.h"

namespace eng::bullet {
namespace {

// Room left between a swept body and what stopped it, so the next step
// starts just apart instead of just inside.
constexpr btScalar kSkin = 0.005f;
// Motion closer than this (as a cosine, about half a degree) to running along
// a surface does not count as going into it.
constexpr btScalar kGrazing = 0.01f;

bool PassesObject(const QueryFilter& f, const btCollisionObject* co) {
  if (co->getUserIndex() == f.ignoreObject) return false;
  if (!f.hitTriggers && (co->getUserIndex3() & kFlagTrigger)) return false;
  return true;
}

bool PassesProxy(const QueryFilter& f, const btBroadphaseProxy* proxy) {
  if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & f.layerMask)) return false;
  return PassesObject(f, static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// The part a hit landed on, or -1 when the filter refuses it.
int AcceptedPart(const Object* o, int childIndex, const QueryFilter& f) {
  if (!o || o->parts.empty()) return -1;
  const int part = o->PartOf(childIndex);
  if (!(o->groups[static_cast<size_t>(part)] & f.layerMask)) return -1;
  if (f.accept && !f.accept(f.context, o->owners[static_cast<size_t>(part)])) return -1;
  return part;
}

int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
  return info ? info->m_triangleIndex : -1;
}

struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const BulletScene::Impl& m, const QueryFilter& f) : scene(m), filter(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return PassesProxy(filter, proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Object* o = ObjectOf(scene, r.m_collisionObject);
    const int part = AcceptedPart(o, ChildIndex(r.m_localShapeInfo), filter);
    if (part < 0) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit.owner = o->owners[static_cast<size_t>(part)];
    hit.fraction = r.m_hitFraction;
    hit.normal = FromBt(normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    return r.m_hitFraction;
  }

  const BulletScene::Impl& scene;
  const QueryFilter& filter;
  QueryHit hit;
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const BulletScene::Impl& m, const QueryFilter& f, btVector3 dir)
      : scene(m), filter(f), motion(dir) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!PassesProxy(filter, proxy)) return false;
    if (!onlyUnyielding) return true;
    // What the solver can push out of the way is left to the solver.
    const int flags = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex3();
    return !(flags & kFlagDynamic) || (flags & kFlagTrigger);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const Object* o = ObjectOf(scene, r.m_hitCollisionObject);
    const int part = AcceptedPart(o, ChildIndex(r.m_localShapeInfo), filter);
    if (part < 0) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface the motion does not go into (the ground under a walking
    // body, a wall it moves along or away from) does not stop it; touching
    // shapes give normals a hair off, hence the allowance.
    if (onlyUnyielding && normal.dot(motion) > -kGrazing * motion.length()) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    hit.owner = o->owners[static_cast<size_t>(part)];
    hit.fraction = r.m_hitFraction;
    hit.point = FromBt(r.m_hitPointLocal);
    hit.normal = FromBt(normal);
    found = true;
    return r.m_hitFraction;
  }

  const BulletScene::Impl& scene;
  const QueryFilter& filter;
  btVector3 motion;
  bool onlyUnyielding = false;
  bool found = false;
  QueryHit hit;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const BulletScene::Impl& m, const QueryFilter& f, const btCollisionObject& p,
                  std::vector<int32_t>& o)
      : scene(m), filter(f), probe(p), out(o) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return PassesProxy(filter, proxy); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool probeFirst = w0->getCollisionObject() == &probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    const Object* o = ObjectOf(scene, other);
    const int part = AcceptedPart(o, probeFirst ? index1 : index0, filter);
    if (part < 0) return 0;
    const int32_t owner = o->owners[static_cast<size_t>(part)];
    for (int32_t seen : out)
      if (seen == owner) return 0;
    out.push_back(owner);
    return 0;
  }

  const BulletScene::Impl& scene;
  const QueryFilter& filter;
  const btCollisionObject& probe;
  std::vector<int32_t>& out;
};

}  // namespace

bool BulletScene::Raycast(Vec3 from, Vec3 to, const QueryFilter& filter, QueryHit& hit) const {
  impl_->FlushAabbsOn(filter.layerMask);
  RayCallback cb(*impl_, filter);
  impl_->world->rayTest(ToBt(from), ToBt(to), cb);
  if (!cb.hasHit()) return false;
  hit = cb.hit;
  hit.point = from + (to - from) * hit.fraction;
  return true;
}

bool BulletScene::SphereCast(Vec3 from, Vec3 to, float radius, const QueryFilter& filter,
                             QueryHit& hit) const {
  impl_->FlushAabbsOn(filter.layerMask);
  btSphereShape sphere(std::max(radius, kMinDimension));
  SweepCallback cb(*impl_, filter, ToBt(to - from));
  const btTransform a(btQuaternion::getIdentity(), ToBt(from));
  const btTransform b(btQuaternion::getIdentity(), ToBt(to));
  impl_->world->convexSweepTest(&sphere, a, b, cb);
  if (!cb.found) return false;
  hit = cb.hit;
  return true;
}

void BulletScene::OverlapSphere(Vec3 center, float radius, const QueryFilter& filter,
                                std::vector<int32_t>& out) const {
  impl_->FlushAabbsOn(filter.layerMask);
  btSphereShape sphere(std::max(radius, kMinDimension));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(*impl_, filter, probe, out);
  impl_->world->contactTest(&probe, cb);
}

Vec3 BulletScene::SweepBody(int32_t object, Vec3 delta) const {
  const Impl& m = *impl_;
  const Object& o = m.At(object);
  if (o.parts.empty()) return delta;
  {
    // Only what may lie in the way needs its box now; the rest wait for the
    // step.
    btVector3 lo, hi;
    o.co->getCollisionShape()->getAabb(o.co->getWorldTransform(), lo, hi);
    const btScalar reach = ToBt(delta).length() + btScalar(0.1);
    impl_->FlushAabbsNear(lo - btVector3(reach, reach, reach), hi + btVector3(reach, reach, reach));
  }
  QueryFilter filter;
  filter.ignoreObject = object;
  // It is stopped only by the layers it may meet.
  if (const btBroadphaseProxy* proxy = o.co->getBroadphaseHandle())
    filter.layerMask = static_cast<uint32_t>(proxy->m_collisionFilterMask);
  const btTransform start = o.co->getWorldTransform();
  btVector3 moved(0, 0, 0);
  btVector3 remaining = ToBt(delta);
  // Up to three legs: straight on, then along the first surface met, then
  // along the second (into a corner).
  for (int leg = 0; leg < 3; ++leg) {
    const btScalar length = remaining.length();
    if (length < 1e-6f) break;
    btScalar nearest = 1;
    btVector3 normal(0, 0, 0);
    for (size_t i = 0; i < o.parts.size(); ++i) {
      btTransform from = o.compound ? start * o.compound->getChildTransform(static_cast<int>(i)) : start;
      from.setOrigin(from.getOrigin() + moved);
      btTransform to = from;
      to.setOrigin(from.getOrigin() + remaining);
      SweepCallback cb(m, filter, remaining);
      cb.onlyUnyielding = true;
      m.world->convexSweepTest(o.parts[i].get(), from, to, cb);
      if (cb.found && cb.hit.fraction < nearest) {
        nearest = cb.hit.fraction;
        normal = ToBt(cb.hit.normal);
      }
    }
    if (nearest >= 1) {
      moved += remaining;
      break;
    }
    const btVector3 advance = remaining * (std::max(btScalar(0), nearest * length - kSkin) / length);
    moved += advance;
    // What is left of the way goes on along the surface.
    btVector3 rest = remaining - advance;
    if (normal.length2() > 0) normal.normalize();
    rest -= normal * rest.dot(normal);
    remaining = rest;
  }
  return FromBt(moved);
}

}  // namespace eng::bullet
