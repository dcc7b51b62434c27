// The structure and the sync of the physics world: which scene object stands
// for which component, what changed since the last step, the step itself and
// the poses written back. Contacts and their notifications are in
// physics_contacts.cpp, queries in physics_queries.cpp.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/debug_draw.h"

namespace eng {

namespace {

bullet::Pose WorldPoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

// Where a collider's shape sits in its body's (unscaled) frame.
bullet::Pose LocalPoseIn(const Collider& c, const Transform& body) {
  const Transform& t = c.transform();
  if (&t == &body) return {Scale(body.lossyScale(), c.center), Quat{}};
  const Quat toBody = body.rotation().inverse();
  const Vec3 center = c.center == Vec3{} ? t.position() : t.TransformPoint(c.center);
  return {toBody * (center - body.position()), (toBody * t.rotation()).normalized()};
}

// Unity-style drag (per second, v /= 1 + drag * dt each step) as Bullet's
// damping factor (v *= (1 - d) ^ dt each step).
float DampingOf(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0) || !std::isfinite(drag)) return 0;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

uint32_t PhasesOf(const Entity& e) { return e.componentPhases(); }

constexpr size_t kPrefetchAhead = 8;

}  // namespace

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<bullet::BulletScene>()) {
  collisionMasks_.fill(0xffffffffu);
  // Contact events come in bursts (a body dying inside a trigger, a pack
  // walking through one); room in advance keeps the first burst of a stage
  // from allocating mid-fight. The buffers only grow, so later ones reuse it.
  constexpr size_t kEventRoom = 64;
  enters_.reserve(kEventRoom);
  exits_.reserve(kEventRoom);
  removedExits_.reserve(kEventRoom);
  delivering_.reserve(kEventRoom);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
  PhysicsWorld& pw = world.Service<PhysicsWorld>();
  if (!pw.world_) {
    pw.world_ = &world;
    pw.fixedDelta_ = world.time().fixedDeltaTime;
    // The World drops its hooks before its services, so the captures never
    // outlive the module.
    world.AddFrameHook(FrameStage::PhysicsStep, [&pw] { pw.Step(pw.world_->time().fixedDeltaTime); });
    world.AddFrameHook(FrameStage::Contacts, [&pw] { pw.NotifyContacts(); });
    // Colliders are drawn as the frame ends, where everything has moved.
    world.AddFrameHook(FrameStage::Render, [&pw] {
      if (DebugDraw* draw = pw.world_->FindService<DebugDraw>(); draw && draw->enabled())
        pw.DrawColliders(*draw);
    });
  }
  return pw;
}

// --- Components ------------------------------------------------------------------

int32_t PhysicsWorld::NewColliderSlot() {
  if (!freeColliders_.empty()) {
    const int32_t slot = freeColliders_.back();
    freeColliders_.pop_back();
    colliders_[static_cast<size_t>(slot)] = ColliderSlot{};
    return slot;
  }
  colliders_.emplace_back();
  // Room to release every collider, taken as the table grows rather than
  // when colliders are switched off in the middle of play.
  if (freeColliders_.capacity() < colliders_.size()) {
    freeColliders_.reserve(colliders_.capacity());
    releasedColliders_.reserve(colliders_.capacity());
  }
  return static_cast<int32_t>(colliders_.size() - 1);
}

void PhysicsWorld::Add(Collider& c) {
  if (c.handle_ >= 0) return;
  const int32_t slot = NewColliderSlot();
  colliders_[static_cast<size_t>(slot)].collider = &c;
  c.handle_ = slot;
  pendingColliders_.push_back(slot);
  structureChanged_ = true;
}

void PhysicsWorld::Remove(Collider& c) {
  const int32_t slot = c.handle_;
  if (slot < 0) return;
  ForgetPairsOf(slot);
  Detach(slot);
  colliders_[static_cast<size_t>(slot)].collider = nullptr;
  c.handle_ = -1;
  // Reused only after the next flush: a body may still hold it as a part.
  releasedColliders_.push_back(slot);
  structureChanged_ = true;
}

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.handle_ >= 0) return;
  int32_t slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<int32_t>(bodies_.size());
    bodies_.emplace_back();
  }
  BodySlot& b = bodies_[static_cast<size_t>(slot)];
  b = BodySlot{};
  b.rb = &rb;
  b.props = PropsOf(rb);
  b.layer = rb.entity().layer();
  rb.handle_ = slot;
  structureChanged_ = true;
  // Colliders already in the scene at or below it now belong to it.
  std::vector<Collider*> below;
  rb.entity().GetComponentsInChildren<Collider>(below);
  for (Collider* c : below) {
    if (c->handle_ < 0) continue;
    ColliderSlot& s = colliders_[static_cast<size_t>(c->handle_)];
    if (s.pending) continue;
    s.pending = true;
    pendingColliders_.push_back(c->handle_);
  }
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  const int32_t slot = rb.handle_;
  if (slot < 0) return;
  BodySlot& b = bodies_[static_cast<size_t>(slot)];
  if (b.object >= 0) {
    rb.velocity_ = scene_->LinearVelocity(b.object);
    rb.angularVelocity_ = scene_->AngularVelocity(b.object);
    scene_->Destroy(b.object);
    b.object = -1;
  }
  // Its colliders find their next body (or become static) at the next flush.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderSlot& s = colliders_[i];
    if (!s.collider || s.body != slot) continue;
    if (s.object >= 0) {
      scene_->Destroy(s.object);
      s.object = -1;
      if (s.trigger) --triggerCount_;
    }
    s.body = -1;
    s.part = -1;
    if (!s.pending) {
      s.pending = true;
      pendingColliders_.push_back(static_cast<int32_t>(i));
    }
  }
  b = BodySlot{};
  rb.handle_ = -1;
  freeBodies_.push_back(slot);
  structureChanged_ = true;
}

Rigidbody* PhysicsWorld::NearestBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->entity().GetComponent<Rigidbody>(); rb && rb->handle_ >= 0) return rb;
  return nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
  if (c.handle_ < 0) return nullptr;
  const ColliderSlot& s = colliders_[static_cast<size_t>(c.handle_)];
  if (s.pending) return NearestBody(c);
  return s.body >= 0 ? bodies_[static_cast<size_t>(s.body)].rb : nullptr;
}

// --- Structure ---------------------------------------------------------------------

void PhysicsWorld::Detach(int32_t slot) {
  ColliderSlot& s = colliders_[static_cast<size_t>(slot)];
  if (s.object >= 0) {
    scene_->Destroy(s.object);
    s.object = -1;
    if (s.trigger) --triggerCount_;
  }
  if (s.body >= 0 && s.part >= 0) {
    BodySlot& b = bodies_[static_cast<size_t>(s.body)];
    std::erase(b.parts, slot);
    b.pending = true;
    structureChanged_ = true;
  }
  s.body = -1;
  s.part = -1;
}

void PhysicsWorld::Attach(int32_t slot) {
  Detach(slot);
  ColliderSlot& s = colliders_[static_cast<size_t>(slot)];
  Collider& c = *s.collider;
  s.pending = false;
  s.trigger = c.isTrigger;
  s.layer = c.entity().layer();
  const Transform& t = c.transform();
  const Vec3 scale = t.lossyScale();
  s.inputs = ColliderInputs::Of(c, scale);
  Rigidbody* rb = NearestBody(c);
  const int32_t body = rb ? rb->handle_ : -1;
  s.body = body;
  if (body >= 0 && !s.trigger) {
    BodySlot& b = bodies_[static_cast<size_t>(body)];
    b.parts.push_back(slot);
    b.pending = true;
    return;
  }
  const ColliderGeometry g = ColliderGeometry::Of(c);
  s.pose = {g.center, g.rotation};
  const bool dynamicBody = body >= 0 && !bodies_[static_cast<size_t>(body)].props.isKinematic;
  s.object = scene_->CreateShapeObject(g.shape, s.pose, slot, 1u << s.layer, s.trigger, body,
                                       dynamicBody);
  if (s.trigger) ++triggerCount_;
}

void PhysicsWorld::BuildBody(int32_t slot) {
  BodySlot& b = bodies_[static_cast<size_t>(slot)];
  b.pending = false;
  Rigidbody& rb = *b.rb;
  Vec3 v = rb.velocity_, w = rb.angularVelocity_;
  const Transform& bt = rb.transform();
  if (b.object >= 0 && b.parts.empty()) {
    // Its last collider went off (an enemy dying): the body stays, with
    // nothing left to meet, rather than being made again.
    v = scene_->LinearVelocity(b.object);
    w = scene_->AngularVelocity(b.object);
    b.compound = false;
    b.props = PropsOf(rb);
    b.layer = rb.entity().layer();
    b.pose = WorldPoseOf(bt);
    scene_->ClearParts(b.object, 1u << b.layer);
    scene_->SetBodyProps(b.object, BackendProps(b.props));
    scene_->SetPose(b.object, b.pose, true);
    scene_->SetLinearVelocity(b.object, v);
    scene_->SetAngularVelocity(b.object, w);
    return;
  }
  if (b.object >= 0) {
    // A body rebuilt for a new set of parts keeps its motion.
    v = scene_->LinearVelocity(b.object);
    w = scene_->AngularVelocity(b.object);
    scene_->Destroy(b.object);
  }
  std::vector<bullet::BodyPart> parts;
  parts.reserve(b.parts.size());
  for (size_t k = 0; k < b.parts.size(); ++k) {
    ColliderSlot& s = colliders_[static_cast<size_t>(b.parts[k])];
    const Collider& c = *s.collider;
    s.part = static_cast<int32_t>(k);
    s.pose = LocalPoseIn(c, bt);
    s.layer = c.entity().layer();
    parts.push_back({ColliderGeometry::ShapeOf(c, s.inputs.scale), s.pose, b.parts[k], 1u << s.layer});
  }
  b.compound = parts.size() > 1;
  b.props = PropsOf(rb);
  b.layer = rb.entity().layer();
  b.pose = WorldPoseOf(bt);
  b.object = scene_->CreateBody(parts, b.pose, BackendProps(b.props), slot, 1u << b.layer);
  scene_->SetLinearVelocity(b.object, v);
  scene_->SetAngularVelocity(b.object, w);
}

void PhysicsWorld::Flush() {
  if (!structureChanged_) return;
  structureChanged_ = false;
  // Attaching never adds to the list, so it can be walked by index.
  for (size_t i = 0; i < pendingColliders_.size(); ++i) {
    const int32_t slot = pendingColliders_[i];
    const ColliderSlot& s = colliders_[static_cast<size_t>(slot)];
    if (s.collider && s.pending) Attach(slot);
  }
  pendingColliders_.clear();
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i].rb && bodies_[i].pending) BuildBody(static_cast<int32_t>(i));
  freeColliders_.insert(freeColliders_.end(), releasedColliders_.begin(), releasedColliders_.end());
  releasedColliders_.clear();
}

// --- Sync ----------------------------------------------------------------------------

PhysicsWorld::BodyProps PhysicsWorld::PropsOf(const Rigidbody& rb) const {
  return {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.constraints};
}

bullet::BodyProps PhysicsWorld::BackendProps(const BodyProps& p) const {
  bullet::BodyProps out;
  out.mass = std::isfinite(p.mass) && p.mass > 0 ? p.mass : 1.0f;
  out.kinematic = p.isKinematic;
  out.linearDamping = DampingOf(p.drag, fixedDelta_);
  out.angularDamping = DampingOf(p.angularDrag, fixedDelta_);
  out.useGravity = p.useGravity;
  auto free = [&](uint32_t flag) { return (p.constraints & flag) ? 0.0f : 1.0f; };
  out.linearFactor = {free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)};
  out.angularFactor = {free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)};
  return out;
}

uint32_t PhysicsWorld::ListenersOf(const ColliderSlot& s) const {
  const Entity& own = s.collider->entity();
  uint32_t phases = PhasesOf(own);
  if (s.body >= 0) {
    const Entity& bodyEntity = bodies_[static_cast<size_t>(s.body)].rb->entity();
    if (&bodyEntity != &own) phases |= PhasesOf(bodyEntity);
  }
  return phases;
}

void PhysicsWorld::SyncBody(int32_t slot) {
  BodySlot& b = bodies_[static_cast<size_t>(slot)];
  const Rigidbody& rb = *b.rb;
  const BodyProps props = PropsOf(rb);
  if (!(props == b.props)) {
    b.props = props;
    scene_->SetBodyProps(b.object, BackendProps(props));
  }
  if (const int layer = rb.entity().layer(); layer != b.layer) {
    b.layer = layer;
    if (b.parts.empty()) scene_->SetGroup(b.object, 1u << layer);
  }
  // A pose that is not the one last pushed or written was set by code.
  const bullet::Pose now = WorldPoseOf(rb.transform());
  if (!(now == b.pose)) {
    scene_->SetPose(b.object, now, true);
    b.pose = now;
  }
  b.awake = scene_->IsAwake(b.object);
}

void PhysicsWorld::SyncCollider(int32_t slot) {
  ColliderSlot& s = colliders_[static_cast<size_t>(slot)];
  const Collider& c = *s.collider;
  if (c.isTrigger != s.trigger) {
    // Between body part and trigger object: attached anew at the next flush.
    Detach(slot);
    s.pending = true;
    pendingColliders_.push_back(slot);
    structureChanged_ = true;
    return;
  }
  s.listeners = ListenersOf(s);
  if (s.listeners & kPhaseCollision) anyCollisionListener_ = true;
  const Transform& t = c.transform();
  const ColliderInputs in = ColliderInputs::Of(c, t.lossyScale());
  const int layer = c.entity().layer();
  const bool reshaped = !(in == s.inputs);
  if (reshaped && in.direction != s.inputs.direction) {
    // A capsule turned to another axis is another shape.
    Detach(slot);
    s.pending = true;
    pendingColliders_.push_back(slot);
    structureChanged_ = true;
    return;
  }
  if (s.part >= 0) {
    BodySlot& b = bodies_[static_cast<size_t>(s.body)];
    const bullet::Pose local = LocalPoseIn(c, b.rb->transform());
    if (reshaped || !(local == s.pose)) {
      s.inputs = in;
      s.pose = local;
      scene_->ResizePart(b.object, s.part, ColliderGeometry::ShapeOf(c, in.scale), local);
    }
    if (layer != s.layer) {
      s.layer = layer;
      scene_->SetPartGroup(b.object, s.part, 1u << layer);
    }
    return;
  }
  if (reshaped) {
    s.inputs = in;
    scene_->ResizeShape(s.object, ColliderGeometry::ShapeOf(c, in.scale));
  }
  const bullet::Pose pose{c.center == Vec3{} ? t.position() : t.TransformPoint(c.center), t.rotation()};
  if (!(pose == s.pose)) {
    s.pose = pose;
    scene_->SetPose(s.object, pose, true);
  }
  if (layer != s.layer) {
    s.layer = layer;
    scene_->SetGroup(s.object, 1u << layer);
  }
}

void PhysicsWorld::Sync() {
  Flush();
  if (const float dt = world_->time().fixedDeltaTime; dt != fixedDelta_) {
    // Drag is turned into Bullet's damping for one step length.
    fixedDelta_ = dt;
    for (BodySlot& b : bodies_)
      if (b.rb && b.object >= 0) scene_->SetBodyProps(b.object, BackendProps(b.props));
  }
  // Every component is read each step, and thousands of them do not fit the
  // cache: each is fetched a few slots ahead so the reads do not wait on it.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    if (i + kPrefetchAhead < bodies_.size()) __builtin_prefetch(bodies_[i + kPrefetchAhead].rb);
    if (bodies_[i].rb && bodies_[i].object >= 0) SyncBody(static_cast<int32_t>(i));
  }
  anyCollisionListener_ = false;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    if (i + kPrefetchAhead < colliders_.size()) __builtin_prefetch(colliders_[i + kPrefetchAhead].collider);
    if (colliders_[i].collider && !colliders_[i].pending) SyncCollider(static_cast<int32_t>(i));
  }
  Flush();  // what the sync found to rebuild
  syncFrame_ = world_->time().frameCount;
  syncStep_ = steps_;
  syncedLayers_ = ~0u;
}

void PhysicsWorld::SyncLayers(uint32_t layers) {
  Flush();
  ++syncMark_;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    if (i + kPrefetchAhead < colliders_.size()) __builtin_prefetch(colliders_[i + kPrefetchAhead].collider);
    const ColliderSlot& s = colliders_[i];
    if (!s.collider || s.pending) continue;
    // The layer it was filed under and the one its entity has now: one
    // moved onto a looked-at layer since is met from now on.
    const uint32_t bits = (1u << s.layer) | (1u << s.collider->entity().layer());
    if (!(bits & layers)) continue;
    if (s.body >= 0) {
      BodySlot& b = bodies_[static_cast<size_t>(s.body)];
      if (b.rb && b.object >= 0 && b.syncMark != syncMark_) {
        b.syncMark = syncMark_;
        SyncBody(s.body);
      }
    }
    SyncCollider(static_cast<int32_t>(i));
  }
  Flush();
}

void PhysicsWorld::SyncTransforms() { Sync(); }

bullet::QueryFilter PhysicsWorld::PrepareQuery(uint32_t layerMask, bool hitTriggers) {
  Flush();
  if (world_->time().frameCount != syncFrame_ || steps_ != syncStep_) {
    syncFrame_ = world_->time().frameCount;
    syncStep_ = steps_;
    syncedLayers_ = 0;
  }
  if (const uint32_t missing = layerMask & ~syncedLayers_) {
    if (missing == ~0u) Sync();
    else SyncLayers(missing);
    syncedLayers_ |= missing;
  }
  bullet::QueryFilter filter;
  filter.layerMask = layerMask;
  filter.hitTriggers = hitTriggers;
  filter.accept = &PhysicsWorld::AcceptCollider;
  filter.context = this;
  return filter;
}

// --- The step --------------------------------------------------------------------------

void PhysicsWorld::ApplyMoves(BodySlot& b) {
  if (!b.movePosition && !b.moveRotation) return;
  if (!b.movePosition && !b.props.isKinematic) {
    // Turned on the spot (a zombie facing its target, every step): nothing
    // to sweep, and only the position is kept.
    b.moveRotation = false;
    b.moved = true;
    scene_->SetPose(b.object, {scene_->GetPosition(b.object), b.targetRotation.normalized()}, true);
    return;
  }
  const bullet::Pose now = scene_->GetPose(b.object);
  const bullet::Pose target{b.movePosition ? b.targetPosition : now.position,
                            b.moveRotation ? b.targetRotation.normalized() : now.rotation};
  b.movePosition = b.moveRotation = false;
  b.moved = true;
  if (b.props.isKinematic) {
    // Not a teleport: the step sees the body travel there and pushes what
    // is in the way.
    scene_->SetPose(b.object, target, false);
    return;
  }
  // A dynamic body goes as far as the solids that will not give way let it,
  // sliding along them; the step then pushes dynamic bodies in the way.
  if (!(target.rotation == now.rotation)) scene_->SetPose(b.object, {now.position, target.rotation}, true);
  const Vec3 reach = now.position + scene_->SweepBody(b.object, target.position - now.position);
  scene_->SetPose(b.object, {reach, target.rotation}, true);
}

void PhysicsWorld::WriteBack() {
  for (BodySlot& b : bodies_) {
    if (!b.rb || b.object < 0) continue;
    if (b.props.isKinematic) {
      if (!b.moved) continue;  // kinematic bodies move only when told to
    } else if (!b.awake && !b.moved && !scene_->IsAwake(b.object)) {
      continue;  // asleep for the whole step: nothing moved
    }
    b.moved = false;
    const bullet::Pose p = scene_->GetPose(b.object);
    Transform& t = b.rb->transform();
    t.SetPosition(p.position);
    t.SetRotation(p.rotation);
    // What the transform reports, so rounding through a parent is not taken
    // for a teleport at the next sync.
    b.pose = WorldPoseOf(t);
  }
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0)) return;
  Sync();
  for (BodySlot& b : bodies_)
    if (b.rb && b.object >= 0) ApplyMoves(b);
  scene_->Step(dt);
  ++steps_;
  WriteBack();
  syncStep_ = steps_;
  syncedLayers_ = ~0u;
}

// --- Bodies -------------------------------------------------------------------------------

bool PhysicsWorld::InScene(const Rigidbody& rb) const {
  return rb.handle_ >= 0 && bodies_[static_cast<size_t>(rb.handle_)].object >= 0;
}

Vec3 PhysicsWorld::Velocity(const Rigidbody& rb) const {
  if (!InScene(rb)) return rb.velocity_;
  return scene_->LinearVelocity(bodies_[static_cast<size_t>(rb.handle_)].object);
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, Vec3 v) {
  if (!InScene(rb)) {
    rb.velocity_ = v;
    return;
  }
  scene_->SetLinearVelocity(bodies_[static_cast<size_t>(rb.handle_)].object, v);
}

Vec3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
  if (!InScene(rb)) return rb.angularVelocity_;
  return scene_->AngularVelocity(bodies_[static_cast<size_t>(rb.handle_)].object);
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, Vec3 w) {
  if (!InScene(rb)) {
    rb.angularVelocity_ = w;
    return;
  }
  scene_->SetAngularVelocity(bodies_[static_cast<size_t>(rb.handle_)].object, w);
}

void PhysicsWorld::AddForce(Rigidbody& rb, Vec3 force) {
  Flush();
  if (InScene(rb)) scene_->AddForce(bodies_[static_cast<size_t>(rb.handle_)].object, force);
}

Vec3 PhysicsWorld::Position(const Rigidbody& rb) const {
  if (!InScene(rb)) return rb.transform().position();
  return scene_->GetPose(bodies_[static_cast<size_t>(rb.handle_)].object).position;
}

Quat PhysicsWorld::Rotation(const Rigidbody& rb) const {
  if (!InScene(rb)) return rb.transform().rotation();
  return scene_->GetPose(bodies_[static_cast<size_t>(rb.handle_)].object).rotation;
}

void PhysicsWorld::MovePosition(Rigidbody& rb, Vec3 position) {
  if (rb.handle_ < 0) return;
  BodySlot& b = bodies_[static_cast<size_t>(rb.handle_)];
  b.movePosition = true;
  b.targetPosition = position;
}

void PhysicsWorld::MoveRotation(Rigidbody& rb, Quat rotation) {
  if (rb.handle_ < 0) return;
  BodySlot& b = bodies_[static_cast<size_t>(rb.handle_)];
  b.moveRotation = true;
  b.targetRotation = rotation;
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  scene_->SetGravity(g);
}

int PhysicsWorld::bodyCount() const {
  int n = 0;
  for (const BodySlot& b : bodies_) n += b.rb ? 1 : 0;
  return n;
}

int PhysicsWorld::colliderCount() const {
  int n = 0;
  for (const ColliderSlot& s : colliders_) n += s.collider ? 1 : 0;
  return n;
}

// --- The layer table ---------------------------------------------------------------------

void PhysicsWorld::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < layerNames_.size(); ++i)
    if (layerNames_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string_view PhysicsWorld::LayerToName(int layer) const {
  if (layer < 0 || layer >= 32) return {};
  return layerNames_[static_cast<size_t>(layer)];
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  std::array<uint32_t, 32> masks = collisionMasks_;
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  auto& ma = masks[static_cast<size_t>(a)];
  auto& mb = masks[static_cast<size_t>(b)];
  if (ignore) {
    ma &= ~bitB;
    mb &= ~bitA;
  } else {
    ma |= bitB;
    mb |= bitA;
  }
  SetCollisionMasks(masks);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return !(collisionMasks_[static_cast<size_t>(a)] & (1u << b));
}

void PhysicsWorld::SetCollisionMasks(const std::array<uint32_t, 32>& masks) {
  if (masks == collisionMasks_) return;
  collisionMasks_ = masks;
  scene_->SetCollisionMasks(masks);
}

}  // namespace eng
