#include "engine/physics/bullet/bullet_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/bullet_internal.h"

namespace eng::bullet {
namespace {

// The one place that says which pairs of objects may interact; the
// broadphase asks once, when their boxes first meet. Parts of one body never
// meet; two colliders without a body never meet (a wall and the ground, a
// static trigger and the wall); solids meet only when one of them can move
// under the solver; a trigger meets anything with a body.
bool PairAllowed(const btCollisionObject& a, const btCollisionObject& b) {
  // The second user index holds the body slot, -1 for an object without a body. The test for bodyA
  // >= 0 keeps two such objects from passing as parts of one body; they are turned away by the
  // missing kFlagBody instead.
  const int bodyA = a.getUserIndex2(), bodyB = b.getUserIndex2();
  if (bodyA >= 0 && bodyA == bodyB) return false;
  // The flags of both sides are merged, so one side having a flag is enough. A kinematic body
  // against a static solid gives kFlagBody alone and is refused; a dynamic body against the same
  // solid adds kFlagDynamic and is allowed.
  const int flags = a.getUserIndex3() | b.getUserIndex3();
  if (!(flags & kFlagBody)) return false;
  if (flags & kFlagTrigger) return true;
  return (flags & kFlagDynamic) != 0;
}

class PairFilter final : public btOverlapFilterCallback {
 public:
  // Replaces Bullet's default group and mask test, so that test is repeated here in both
  // directions before the rules about kinds. AddToWorld gives objects a mask of all bits, which
  // leaves the real choice to PairAllowed as long as the group is not zero.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    return PairAllowed(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                       *static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

// A mirrored scale can make an extent negative, hence the absolute value; the lower bound keeps a
// flat box from having no thickness.
btVector3 HalfExtentsOf(const ShapeDesc& d) {
  return {std::max(std::abs(d.halfExtents.x), kMinDimension),
          std::max(std::abs(d.halfExtents.y), kMinDimension),
          std::max(std::abs(d.halfExtents.z), kMinDimension)};
}
btScalar RadiusOf(const ShapeDesc& d) { return std::max(std::abs(d.radius), kMinDimension); }
// Half the straight part of a capsule; a capsule shorter than its two caps is
// a sphere.
btScalar CapsuleHalfHeight(const ShapeDesc& d) {
  // With height 2 and radius 0.5 this is 1 - 0.5 = 0.5. With height 0.8 and the same radius it
  // would be -0.1, and is held at 0.
  return std::max(btScalar(0), std::abs(d.height) * 0.5f - RadiusOf(d));
}
int CapsuleAxis(const ShapeDesc& d) { return std::clamp(d.axis, 0, 2); }

// The comparison is exact, so the smallest offset counts as one. That costs only an extra
// transform.
bool IsIdentity(const Pose& p) { return p.position == Vec3{} && p.rotation == Quat{}; }

// Inertia is taken from the shape currently held, so the parts must be in place and at their new
// size before this is called. For a body without parts, a solid ball of radius 0.5 gives 2/5 *
// mass * 0.25 = 0.1 * mass.
btVector3 BodyInertia(const Object& o, btScalar mass) {
  btVector3 inertia(0, 0, 0);
  if (o.compound) o.compound->calculateLocalInertia(mass, inertia);
  else if (!o.parts.empty()) o.parts[0]->calculateLocalInertia(mass, inertia);
  else inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of half a unit
  return inertia;
}

// Brings the Bullet body in line with o.props. It may be called again at any time, and must be
// after the shapes change, since mass and inertia are worked out from them.
void ApplyProps(Object& o, const btVector3& gravity) {
  btRigidBody& b = *o.body;
  const BodyProps& p = o.props;
  int flags = b.getCollisionFlags();
  if (p.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    // Zero mass means zero inverse mass: contacts and forces cannot move the body, only SetPose
    // does.
    b.setMassProps(0, btVector3(0, 0, 0));
    b.forceActivationState(DISABLE_DEACTIVATION);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    const btScalar mass = std::clamp(p.mass, 1e-4f, 1e9f);
    b.setMassProps(mass, BodyInertia(o, mass));
    // Bullet's ordinary state change refuses to leave DISABLE_DEACTIVATION, so a body that was
    // kinematic has to be forced out of it or it would never sleep again.
    if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
    b.activate(true);
  }
  // The solver uses the inverse inertia in world space, which setMassProps does not refresh.
  b.updateInertiaTensor();
  b.setDamping(std::clamp(p.linearDamping, 0.0f, 1.0f), std::clamp(p.angularDamping, 0.0f, 1.0f));
  b.setLinearFactor(ToBt(p.linearFactor));
  b.setAngularFactor(ToBt(p.angularFactor));
  // The implicit gyroscopic term ignores the angular factor; a body with a
  // frozen axis must not pick up a spin about it.
  int bodyFlags = b.getFlags();
  if (p.angularFactor == Vec3{1, 1, 1}) bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  else bodyFlags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  // Without this flag the world would hand its own gravity to the body when it is added or when
  // the world's gravity changes.
  if (p.useGravity) bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
  else bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  b.setFlags(bodyFlags);
  // Must follow setMassProps: Bullet stores gravity as a force, acceleration times the mass known
  // at this moment.
  b.setGravity(p.useGravity && !p.kinematic ? gravity : btVector3(0, 0, 0));
}

int BodyFlags(const BodyProps& p) { return kFlagBody | (p.kinematic ? 0 : kFlagDynamic); }

// A broadphase proxy has room for one group, so a body carries the union of its parts' layers:
// parts on 1 and 4 give 5. The union only lets a query reach the body; the layer of the exact part
// is tested afterwards.
uint32_t GroupOf(const Object& o, uint32_t emptyGroup) {
  if (o.groups.empty()) return emptyGroup;
  uint32_t g = 0;
  for (uint32_t part : o.groups) g |= part;
  return g;
}

}  // namespace

// The concrete classes made here are the ones ResizeShapeInPlace casts to, so the two switches
// must stay in step.
std::unique_ptr<btConvexInternalShape> MakeShape(const ShapeDesc& d) {
  switch (d.type) {
    case ShapeType::Sphere:
      return std::make_unique<SphereShape>(RadiusOf(d));
    case ShapeType::Capsule:
      return std::make_unique<CapsuleShape>(CapsuleAxis(d), RadiusOf(d), CapsuleHalfHeight(d));
    case ShapeType::Box:
      break;
  }
  return std::make_unique<BoxShape>(HalfExtentsOf(d));
}

// The type in the description must be the one the shape was made with, because the casts are
// unchecked. A capsule keeps the axis it was made with; only its radius and length change.
void ResizeShapeInPlace(btConvexInternalShape& shape, const ShapeDesc& d) {
  switch (d.type) {
    case ShapeType::Sphere:
      static_cast<SphereShape&>(shape).Resize(RadiusOf(d));
      return;
    case ShapeType::Capsule:
      static_cast<CapsuleShape&>(shape).Resize(RadiusOf(d), CapsuleHalfHeight(d));
      return;
    case ShapeType::Box:
      static_cast<BoxShape&>(shape).Resize(HalfExtentsOf(d));
      return;
  }
}

// --- The table ----------------------------------------------------------------

int32_t BulletScene::Impl::Store(std::unique_ptr<Object> object) {
  int32_t handle;
  // Freed slots are used again, last freed first, so a handle kept after Destroy may name a
  // different object.
  if (!freeObjects.empty()) {
    handle = freeObjects.back();
    freeObjects.pop_back();
    objects[static_cast<size_t>(handle)] = std::move(object);
  } else {
    handle = static_cast<int32_t>(objects.size());
    objects.push_back(std::move(object));
  }
  // The way back from a Bullet object in a hit or contact to its entry in the table.
  At(handle).co->setUserIndex(handle);
  return handle;
}

void BulletScene::Impl::AddToWorld(Object& o, uint32_t group) {
  const int g = static_cast<int>(group);
  const int mask = static_cast<int>(MaskOf(group));
  if (o.body) world->addRigidBody(o.body, g, mask);
  else world->addCollisionObject(o.co.get(), g, mask);
}

void BulletScene::Impl::SetProxyGroup(Object& o, uint32_t group) {
  btBroadphaseProxy* proxy = o.co->getBroadphaseHandle();
  if (!proxy) return;
  const int g = static_cast<int>(group), mask = static_cast<int>(MaskOf(group));
  if (proxy->m_collisionFilterGroup == g && proxy->m_collisionFilterMask == mask) return;
  // Pairs are judged when they are made: an object on another layer is
  // filed again, so the pairs it has are those its new layer may have.
  RemoveFromWorld(o);
  AddToWorld(o, group);
}

void BulletScene::Impl::RemoveFromWorld(Object& o) {
  if (o.body) world->removeRigidBody(o.body);
  else world->removeCollisionObject(o.co.get());
}

namespace {

// A pair cache's table grows as pairs are added, never as room is reserved:
// it is made to grow by pairs of stand-in proxies added and taken out again
// (the cache keeps the room). No filter sees them: they are no objects'.
void GrowPairCache(btOverlappingPairCache& cache, int pairs, btDispatcher* dispatcher) {
  if (cache.getOverlappingPairArray().capacity() >= pairs) return;
  btOverlapFilterCallback* filter = cache.getOverlapFilterCallback();
  cache.setOverlapFilterCallback(nullptr);
  std::vector<btBroadphaseProxy> standIns(static_cast<size_t>(pairs) + 1);
  // Past any real proxy's id, so no real pair is looked up among them.
  constexpr int kFirstId = 1 << 30;
  for (size_t i = 0; i < standIns.size(); ++i) {
    standIns[i].m_uniqueId = kFirstId + static_cast<int>(i);
    standIns[i].m_collisionFilterGroup = standIns[i].m_collisionFilterMask = 1;
  }
  for (size_t i = 1; i < standIns.size(); ++i) cache.addOverlappingPair(&standIns[0], &standIns[i]);
  for (size_t i = 1; i < standIns.size(); ++i) cache.removeOverlappingPair(&standIns[0], &standIns[i], dispatcher);
  cache.setOverlapFilterCallback(filter);
}

// What a crowd of bodies needs at most, per body: the pairs and manifolds of
// its neighbours in a dense pile (shared with them, and counting those whose
// boxes meet before the shapes do), and contact points in each manifold.
constexpr int kPairsPerBody = 12;
constexpr int kManifoldsPerBody = 8;
constexpr int kContactsPerManifold = 2;
constexpr int kFewestBodies = 64;

// The broadphase's lead ahead of a moving box, as a share of its half size.
constexpr btScalar kBoxPrediction = 0.5f;

}  // namespace

void BulletScene::Impl::ReserveFor(int bodyCount) {
  if (bodyCount <= reservedBodies) return;
  // Ahead of the count, so a scene filling up body by body reserves a few
  // times, not at every body.
  reservedBodies = std::max(kFewestBodies, bodyCount + bodyCount / 2);
  const int manifolds = kManifoldsPerBody * reservedBodies;
  dispatcher.Reserve(static_cast<size_t>(manifolds));
  solver.Reserve(reservedBodies, kContactsPerManifold * manifolds);
  ReserveIslands(*world->getSimulationIslandManager(), reservedBodies, manifolds);
  GrowPairCache(*broadphase.getOverlappingPairCache(), kPairsPerBody * reservedBodies, &dispatcher);
}

// The flag keeps a handle from being listed again however often the object moves before the next
// flush.
void BulletScene::Impl::MarkAabbStale(int32_t handle) {
  Object& o = At(handle);
  if (o.aabbStale) return;
  o.aabbStale = true;
  staleAabbs.push_back(handle);
}

void BulletScene::Impl::FlushAabbs() {
  for (int32_t handle : staleAabbs) {
    Object* o = objects[static_cast<size_t>(handle)].get();
    // If the newer object was marked too, the handle is listed twice: the first entry clears the
    // flag and the second is skipped.
    if (!o || !o->aabbStale) continue;  // gone, or its slot taken by a newer object
    o->aabbStale = false;
    world->updateSingleAabb(o->co.get());
  }
  staleAabbs.clear();
}

// Refreshes the objects whose present box touches the given one and packs the others to the front
// of the same list. The write position never passes the read position, so no unread handle is
// lost: of five live handles with two near, three stay listed.
void BulletScene::Impl::FlushAabbsNear(const btVector3& lo, const btVector3& hi) {
  size_t kept = 0;
  for (int32_t handle : staleAabbs) {
    Object* o = objects[static_cast<size_t>(handle)].get();
    if (!o || !o->aabbStale) continue;
    btVector3 a, b;
    o->co->getCollisionShape()->getAabb(o->co->getWorldTransform(), a, b);
    if (TestAabbAgainstAabb2(a, b, lo, hi)) {
      o->aabbStale = false;
      world->updateSingleAabb(o->co.get());
    } else {
      staleAabbs[kept++] = handle;
    }
  }
  staleAabbs.resize(kept);
}

void BulletScene::Impl::FlushAabbsOn(uint32_t layerMask) {
  if (layerMask == 0xffffffffu) {
    FlushAabbs();
    return;
  }
  size_t kept = 0;
  for (int32_t handle : staleAabbs) {
    Object* o = objects[static_cast<size_t>(handle)].get();
    if (!o || !o->aabbStale) continue;
    const btBroadphaseProxy* proxy = o->co->getBroadphaseHandle();
    if (proxy && !(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) {
      staleAabbs[kept++] = handle;
      continue;
    }
    o->aabbStale = false;
    world->updateSingleAabb(o->co.get());
  }
  staleAabbs.resize(kept);
}

// Wakes the dynamic bodies whose boxes touch this object's box. The flush comes first because the
// search reads the boxes stored in the broadphase, and a body moved since would be looked for in
// its old place.
void BulletScene::Impl::WakeAround(const btCollisionObject& co) {
  FlushAabbs();
  struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!other->isStaticOrKinematicObject()) other->activate(true);
      return true;
    }
  } waker;
  btVector3 lo, hi;
  co.getCollisionShape()->getAabb(co.getWorldTransform(), lo, hi);
  // Resting bodies may sit a little apart from their support, so the box is widened to reach them.
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// --- Scene ----------------------------------------------------------------------

BulletScene::BulletScene() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.world = std::make_unique<btDiscreteDynamicsWorld>(&m.dispatcher, &m.broadphase, &m.solver,
                                                      &m.configuration);
  m.pairFilter = std::make_unique<PairFilter>();
  m.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(m.pairFilter.get());
  // Boxes are refreshed for what moves (and by hand for what is moved), not
  // for every static block of a map on every step.
  m.world->setForceUpdateAllAabbs(false);
  m.world->setGravity(ToBt(m.gravity));
  // A moving box is made again only once its body leaves the room kept
  // round it: the room reaches ahead along the way it moves, by half the
  // box's size, so a zombie walking on is refitted every few steps rather
  // than at every one (each refit also searches the tree for new pairs).
  m.broadphase.setVelocityPrediction(kBoxPrediction);
}

// The world holds raw pointers to the objects, so they leave it before they are freed. The world
// itself goes before the dispatcher, broadphase and solver it was built on.
BulletScene::~BulletScene() {
  Impl& m = *impl_;
  for (auto& o : m.objects)
    if (o) m.RemoveFromWorld(*o);
  m.objects.clear();
  m.world.reset();
}

void BulletScene::SetGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->world->setGravity(ToBt(g));
  // Bullet passes new gravity to active bodies only. Sleeping ones get it here and are woken, or
  // they would hang where they lie.
  for (auto& o : impl_->objects)
    if (o && o->body && o->props.useGravity && !o->props.kinematic) {
      o->body->setGravity(ToBt(g));
      o->body->activate(true);
    }
}

int32_t BulletScene::CreateShapeObject(const ShapeDesc& shape, Pose pose, int32_t owner,
                                       uint32_t group, bool trigger, int32_t body,
                                       bool bodyIsDynamic) {
  Impl& m = *impl_;
  auto o = std::make_unique<Object>();
  o->parts.push_back(MakeShape(shape));
  o->descs.push_back(shape);
  o->owners.push_back(owner);
  o->groups.push_back(group);
  o->trigger = trigger;
  o->co = std::make_unique<btCollisionObject>();
  btCollisionObject& co = *o->co;
  co.setCollisionShape(o->parts[0].get());
  co.setWorldTransform(ToBt(pose));
  co.setInterpolationWorldTransform(co.getWorldTransform());
  // An object tied to a body is marked kinematic because it will be moved; one without a body
  // never is.
  int flags = body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Contacts are still found and can be collected, but the solver does not act on them.
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  co.setCollisionFlags(flags);
  // Triggers are tested every step, so an overlap is seen even while the body
  // in it sleeps; static solids sleep and wait for bodies to come to them.
  co.forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  co.setUserIndex2(body);
  co.setUserIndex3((trigger ? kFlagTrigger : 0) | (body >= 0 ? kFlagBody : 0) |
                   (body >= 0 && bodyIsDynamic ? kFlagDynamic : 0));
  const int32_t handle = m.Store(std::move(o));
  m.AddToWorld(m.At(handle), group);
  // A solid placed against sleeping bodies must wake them to be felt; a trigger pushes nothing.
  if (!trigger) m.WakeAround(*m.At(handle).co);
  return handle;
}

int32_t BulletScene::CreateBody(std::span<const BodyPart> parts, Pose pose, const BodyProps& props,
                                int32_t bodySlot, uint32_t emptyGroup) {
  Impl& m = *impl_;
  auto o = std::make_unique<Object>();
  o->props = props;
  for (const BodyPart& p : parts) {
    o->parts.push_back(MakeShape(p.shape));
    o->descs.push_back(p.shape);
    o->owners.push_back(p.owner);
    o->groups.push_back(p.group);
  }
  btCollisionShape* shape = nullptr;
  if (parts.size() == 1) {
    shape = o->parts[0].get();
    o->hasOffset = !IsIdentity(parts[0].local);
    o->offset = ToBt(parts[0].local);
  } else if (parts.empty()) {
    shape = &m.emptyShape;
  } else {
    // The compound's own tree pays off only for many parts.
    o->compound = std::make_unique<btCompoundShape>(parts.size() > 4);
    for (size_t i = 0; i < parts.size(); ++i)
      o->compound->addChildShape(ToBt(parts[i].local), o->parts[i].get());
    shape = o->compound.get();
  }
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape, btVector3(0, 0, 0));
  auto rb = std::make_unique<btRigidBody>(info);
  o->body = rb.get();
  o->co = std::move(rb);
  o->body->setWorldTransform(o->ToWorld(pose));
  o->body->setInterpolationWorldTransform(o->body->getWorldTransform());
  o->body->setUserIndex2(bodySlot);
  o->body->setUserIndex3(BodyFlags(props));
  ApplyProps(*o, ToBt(m.gravity));
  const uint32_t group = GroupOf(*o, emptyGroup);
  m.ReserveFor(++m.bodies);
  const int32_t handle = m.Store(std::move(o));
  m.AddToWorld(m.At(handle), group);
  return handle;
}

void BulletScene::Destroy(int32_t handle) {
  Impl& m = *impl_;
  Object& o = m.At(handle);
  if (!o.trigger) m.WakeAround(*o.co);
  m.RemoveFromWorld(o);
  if (o.body) --m.bodies;
  m.objects[static_cast<size_t>(handle)].reset();
  m.freeObjects.push_back(handle);
}

void BulletScene::ClearParts(int32_t handle, uint32_t emptyGroup) {
  Impl& m = *impl_;
  Object& o = m.At(handle);
  m.WakeAround(*o.co);
  btBroadphaseProxy* proxy = o.co->getBroadphaseHandle();
  // Its contacts end with its shape; the pairs go when their boxes part.
  if (proxy) m.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &m.dispatcher);
  // The body stays where it is: Bullet's object moves back to its origin.
  if (o.hasOffset) {
    const btTransform origin = o.co->getWorldTransform() * o.offset.inverse();
    o.co->setWorldTransform(origin);
    o.co->setInterpolationWorldTransform(origin);
    o.hasOffset = false;
    o.offset = btTransform::getIdentity();
  }
  o.co->setCollisionShape(&m.emptyShape);
  o.compound.reset();
  o.parts.clear();
  o.descs.clear();
  o.owners.clear();
  o.groups.clear();
  if (proxy) {
    // Its pairs were cleaned above; a new layer of its own (rare) takes
    // effect as pairs are next made.
    const uint32_t group = GroupOf(o, emptyGroup);
    proxy->m_collisionFilterGroup = static_cast<int>(group);
    proxy->m_collisionFilterMask = static_cast<int>(m.MaskOf(group));
  }
  ApplyProps(o, ToBt(m.gravity));
  m.world->updateSingleAabb(o.co.get());
}

void BulletScene::SetPose(int32_t handle, Pose pose, bool teleport) {
  Impl& m = *impl_;
  Object& o = m.At(handle);
  btCollisionObject& co = *o.co;
  const bool staticSolid = !o.body && !o.trigger;
  // A static solid wakes its surroundings twice, here at the old place for what rested on it and
  // at the end for what it now touches.
  if (staticSolid) m.WakeAround(co);
  const btTransform t = o.ToWorld(pose);
  co.setWorldTransform(t);
  // Bullet derives a kinematic body's velocity from the gap between the interpolation transform
  // and the new one. Leaving the old one in place makes a move of 1 unit in a step of 0.02 count
  // as 50 units per second; setting both makes it zero.
  if (teleport || !o.body || !o.props.kinematic) co.setInterpolationWorldTransform(t);
  if (o.body && !o.props.kinematic) o.body->activate(true);
  if (o.body) {
    // A body may be moved several times between steps, so its box is remade once, when next
    // needed.
    m.MarkAabbStale(handle);
  } else {
    m.world->updateSingleAabb(&co);
  }
  if (staticSolid) m.WakeAround(co);
}

Pose BulletScene::GetPose(int32_t handle) const {
  const Object& o = impl_->At(handle);
  return o.PoseOf(o.co->getWorldTransform());
}

Vec3 BulletScene::GetPosition(int32_t handle) const {
  const Object& o = impl_->At(handle);
  const btTransform& world = o.co->getWorldTransform();
  // The origin of world * offset⁻¹, as PoseOf finds it.
  return FromBt(o.hasOffset ? world(o.offset.inverse().getOrigin()) : world.getOrigin());
}

// Kinematic bodies and triggers are kept from sleeping, so for them this is true.
bool BulletScene::IsAwake(int32_t handle) const { return impl_->At(handle).co->isActive(); }

void BulletScene::ResizeShape(int32_t handle, const ShapeDesc& shape) {
  Impl& m = *impl_;
  Object& o = m.At(handle);
  if (!o.trigger) m.WakeAround(*o.co);
  // Changed in place, so the pointers held by the collision object stay valid.
  ResizeShapeInPlace(*o.parts[0], shape);
  o.descs[0] = shape;
  m.world->updateSingleAabb(o.co.get());
  if (!o.trigger) m.WakeAround(*o.co);
}

void BulletScene::ResizePart(int32_t handle, int part, const ShapeDesc& shape, Pose local) {
  Impl& m = *impl_;
  Object& o = m.At(handle);
  const auto i = static_cast<size_t>(part);
  ResizeShapeInPlace(*o.parts[i], shape);
  o.descs[i] = shape;
  if (o.compound) {
    // Called even if the part has not moved: the compound caches its bounds, and this call remakes
    // them from the part's new size.
    o.compound->updateChildTransform(part, ToBt(local), true);
  } else if (o.body) {
    // A lone part moved within its body: the body keeps its pose.
    const Pose pose = o.PoseOf(o.co->getWorldTransform());
    o.hasOffset = !IsIdentity(local);
    o.offset = ToBt(local);
    o.co->setWorldTransform(o.ToWorld(pose));
    o.co->setInterpolationWorldTransform(o.co->getWorldTransform());
  }
  // A new size means a new inertia. A kinematic body keeps its zero mass.
  if (!o.props.kinematic) {
    const btScalar mass = std::clamp(o.props.mass, 1e-4f, 1e9f);
    o.body->setMassProps(mass, BodyInertia(o, mass));
    o.body->updateInertiaTensor();
    o.body->activate(true);
  }
  m.world->updateSingleAabb(o.co.get());
}

void BulletScene::SetGroup(int32_t handle, uint32_t group) {
  Object& o = impl_->At(handle);
  if (o.groups.size() == 1) o.groups[0] = group;
  impl_->SetProxyGroup(o, group);
}

void BulletScene::SetPartGroup(int32_t handle, int part, uint32_t group) {
  Object& o = impl_->At(handle);
  o.groups[static_cast<size_t>(part)] = group;
  impl_->SetProxyGroup(o, GroupOf(o, group));
}

void BulletScene::SetCollisionMasks(const std::array<uint32_t, 32>& masks) {
  Impl& m = *impl_;
  if (masks == m.layerMasks) return;
  m.layerMasks = masks;
  for (auto& o : m.objects) {
    if (!o) continue;
    btBroadphaseProxy* proxy = o->co->getBroadphaseHandle();
    const uint32_t group = proxy ? static_cast<uint32_t>(proxy->m_collisionFilterGroup) : 1u;
    m.RemoveFromWorld(*o);
    m.AddToWorld(*o, group);
  }
}

void BulletScene::SetBodyProps(int32_t handle, const BodyProps& props) {
  Impl& m = *impl_;
  Object& o = m.At(handle);
  const bool kindChanged = props.kinematic != o.props.kinematic;
  o.props = props;
  if (!kindChanged) {
    ApplyProps(o, ToBt(m.gravity));
    return;
  }
  // The world keeps kinematic and dynamic bodies in different lists, and the
  // broadphase decided the body's pairs by its kind: it goes out and in again.
  const int group = o.co->getBroadphaseHandle() ? o.co->getBroadphaseHandle()->m_collisionFilterGroup
                                                : 1;  // its mask follows from the group
  m.RemoveFromWorld(o);
  o.body->setUserIndex3(BodyFlags(props));
  ApplyProps(o, ToBt(m.gravity));
  m.AddToWorld(o, static_cast<uint32_t>(group));
}

Vec3 BulletScene::LinearVelocity(int32_t handle) const {
  const Object& o = impl_->At(handle);
  return o.body ? FromBt(o.body->getLinearVelocity()) : Vec3{};
}

Vec3 BulletScene::AngularVelocity(int32_t handle) const {
  const Object& o = impl_->At(handle);
  return o.body ? FromBt(o.body->getAngularVelocity()) : Vec3{};
}

void BulletScene::SetLinearVelocity(int32_t handle, Vec3 v) {
  Object& o = impl_->At(handle);
  if (!o.body || o.props.kinematic) return;
  // The factor removes motion along frozen axes: (3, 2, 0) with factor (1, 0, 1) becomes (3, 0,
  // 0).
  o.body->setLinearVelocity(ToBt(v) * o.body->getLinearFactor());
  o.body->activate(true);
}

void BulletScene::SetAngularVelocity(int32_t handle, Vec3 w) {
  Object& o = impl_->At(handle);
  if (!o.body || o.props.kinematic) return;
  o.body->setAngularVelocity(ToBt(w) * o.body->getAngularFactor());
  o.body->activate(true);
}

void BulletScene::AddForce(int32_t handle, Vec3 force) {
  Object& o = impl_->At(handle);
  if (!o.body || o.props.kinematic) return;
  // Forces add up until the next step, which uses and clears them. Bullet applies the linear
  // factor itself.
  o.body->applyCentralForce(ToBt(force));
  o.body->activate(true);
}

void BulletScene::Step(float dt) {
  // The step remakes the boxes of awake objects itself; only a body that
  // fell asleep since it was moved needs its own.
  Impl& m = *impl_;
  for (int32_t handle : m.staleAabbs) {
    Object* o = m.objects[static_cast<size_t>(handle)].get();
    if (!o || !o->aabbStale) continue;
    o->aabbStale = false;
    if (!o->co->isActive()) m.world->updateSingleAabb(o->co.get());
  }
  m.staleAabbs.clear();
  // A body asleep keeps its box in the broadphase's set of moving boxes:
  // left alone it would move to the set of still ones, and back when it
  // wakes, each way taking a tree node from the heap. Its box is the same,
  // so nothing is made again.
  for (const auto& o : m.objects)
    if (o && o->body && !o->co->isActive())
      if (btBroadphaseProxy* proxy = o->co->getBroadphaseHandle())
        m.broadphase.setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &m.dispatcher);
  // One step of exactly dt: no sub-steps and no interpolation, so the same
  // input gives the same result.
  m.world->stepSimulation(dt, 0, dt);
}

void BulletScene::CollectContacts(std::vector<ContactPair>& out, bool solidsToo) const {
  const Impl& m = *impl_;
  out.clear();
  const int manifolds = m.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    // A manifold lives as long as the boxes overlap, so it may hold no points at all.
    if (points == 0) continue;
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    const bool trigger = ((a->getUserIndex3() | b->getUserIndex3()) & kFlagTrigger) != 0;
    if (!trigger && !solidsToo) continue;
    const Object* oa = ObjectOf(m, a);
    const Object* ob = ObjectOf(m, b);
    if (!oa || !ob) continue;
    // Marks where this manifold's entries begin, so repeats are looked for among those alone.
    const size_t first = out.size();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      // A trigger counts real overlap only; Bullet keeps points a little
      // apart too, which is right for pushing but not for "inside".
      if (trigger && pt.getDistance() > 0) continue;
      // For a compound, the index stored with the point tells which part was touched, so one
      // manifold can yield several owner pairs.
      const int32_t ownerA = oa->OwnerOf(pt.m_index0);
      const int32_t ownerB = ob->OwnerOf(pt.m_index1);
      bool seen = false;
      for (size_t k = first; k < out.size() && !seen; ++k)
        seen = out[k].ownerA == ownerA && out[k].ownerB == ownerB;
      // The first point stands for the pair: a box resting on four corners is listed once.
      if (seen) continue;
      out.push_back({ownerA, ownerB, trigger, FromBt(pt.getPositionWorldOnB()),
                     FromBt(pt.m_normalWorldOnB)});
    }
  }
}

}  // namespace eng::bullet
