// Trigger and collision notifications.
//
// After every step the overlaps (triggers: shapes really overlapping) and
// contacts (solids: touching, when a component listens) are compared with
// those of the step before. For each pair that began, both sides hear an
// enter; for each that ended, both hear an exit. "A side" is the collider's
// entity and, when the collider is part of or moves with a body on another
// entity, that body's entity too; on each, every enabled component that
// overrides the callback, on an active entity not being destroyed, is called
// with the other collider.
//
// A collider that is disabled, deactivated or destroyed ends its pairs at
// once. Their exits are delivered at the next notifications, before that
// step's enters (so a collider switched off and on again in one frame hears
// exit, then enter); a collider destroyed before then delivers them while it
// is destroyed, to the other side only. A component is never called with a
// collider that no longer exists.
#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {

uint64_t PairKey(int32_t a, int32_t b, bool trigger) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 33) |
         (static_cast<uint64_t>(static_cast<uint32_t>(b)) << 1) | (trigger ? 1u : 0u);
}

}  // namespace

PhysicsWorld::PairEvent PhysicsWorld::EventOf(const Pair& p) const {
  PairEvent e;
  auto side = [&](int32_t slot, ObjectId& collider, ObjectId& bodyEntity) {
    const ColliderSlot& s = colliders_[static_cast<size_t>(slot)];
    collider = s.collider->id();
    if (s.body >= 0) {
      const Entity& body = bodies_[static_cast<size_t>(s.body)].rb->entity();
      if (&body != &s.collider->entity()) bodyEntity = body.id();
    }
  };
  side(p.a, e.colliderA, e.bodyEntityA);
  side(p.b, e.colliderB, e.bodyEntityB);
  e.trigger = p.trigger;
  e.point = p.point;
  e.normalOnB = p.normalOnB;
  return e;
}

void PhysicsWorld::CollectPairs() {
  nextPairs_.clear();
  const bool solids = anyCollisionListener_;
  if (triggerCount_ > 0 || solids) {
    scene_->CollectContacts(found_, solids);
    for (const bullet::ContactPair& c : found_) {
      const ColliderSlot& sa = colliders_[static_cast<size_t>(c.ownerA)];
      const ColliderSlot& sb = colliders_[static_cast<size_t>(c.ownerB)];
      if (!sa.collider || !sb.collider) continue;
      if (!c.trigger && !((sa.listeners | sb.listeners) & kPhaseCollision)) continue;
      Pair p;
      p.trigger = c.trigger;
      p.point = c.point;
      if (c.ownerA < c.ownerB) {
        p.a = c.ownerA;
        p.b = c.ownerB;
        p.normalOnB = c.normalOnB;
      } else {
        p.a = c.ownerB;
        p.b = c.ownerA;
        p.normalOnB = -c.normalOnB;
      }
      p.key = PairKey(p.a, p.b, p.trigger);
      nextPairs_.push_back(p);
    }
    std::sort(nextPairs_.begin(), nextPairs_.end());
    nextPairs_.erase(std::unique(nextPairs_.begin(), nextPairs_.end(),
                                 [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                     nextPairs_.end());
  }
  enters_.clear();
  exits_.clear();
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < nextPairs_.size()) {
    if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i].key < nextPairs_[j].key)) {
      exits_.push_back(EventOf(pairs_[i++]));
    } else if (i == pairs_.size() || nextPairs_[j].key < pairs_[i].key) {
      enters_.push_back(EventOf(nextPairs_[j++]));
    } else {
      ++i;
      ++j;
    }
  }
  pairs_.swap(nextPairs_);
}

void PhysicsWorld::ForgetPairsOf(int32_t slot) {
  for (const Pair& p : pairs_)
    if (p.a == slot || p.b == slot) removedExits_.push_back(EventOf(p));
  std::erase_if(pairs_, [slot](const Pair& p) { return p.a == slot || p.b == slot; });
}

void PhysicsWorld::NotifyContacts() {
  CollectPairs();
  // Callbacks may end more pairs; those wait for the next notifications.
  delivering_.clear();
  delivering_.swap(removedExits_);
  for (const PairEvent& e : delivering_) Deliver(e, false);
  delivering_.clear();
  for (const PairEvent& e : enters_) Deliver(e, true);
  for (const PairEvent& e : exits_) Deliver(e, false);
}

void PhysicsWorld::Destroying(Collider& c) {
  const ObjectId id = c.id();
  auto involves = [id](const PairEvent& e) { return e.colliderA == id || e.colliderB == id; };
  if (std::none_of(removedExits_.begin(), removedExits_.end(), involves)) return;
  std::vector<PairEvent> now;
  for (const PairEvent& e : removedExits_)
    if (involves(e)) now.push_back(e);
  std::erase_if(removedExits_, involves);
  for (const PairEvent& e : now) Deliver(e, false);
}

void PhysicsWorld::Deliver(const PairEvent& e, bool enter) {
  DeliverSide(e.colliderA, e.bodyEntityA, e.colliderB, e, true, enter);
  DeliverSide(e.colliderB, e.bodyEntityB, e.colliderA, e, false, enter);
}

void PhysicsWorld::DeliverSide(ObjectId self, ObjectId selfBody, ObjectId other, const PairEvent& e,
                               bool asA, bool enter) {
  if (!world_->Resolve(other)) return;
  const uint32_t bit = e.trigger ? kPhaseTrigger : kPhaseCollision;
  // Who listens is gathered first: a callback may add components.
  const size_t start = receivers_.size();
  auto gather = [&](Object* object) {
    auto* entity = static_cast<Entity*>(object);
    if (!entity || entity->destroyRequested() || !entity->activeInHierarchy()) return;
    for (const auto& c : entity->components())
      if ((c->phases() & bit) && c->enabled() && !c->destroyRequested()) receivers_.push_back(c->id());
  };
  if (auto* own = static_cast<Collider*>(world_->Resolve(self))) gather(&own->entity());
  gather(world_->Resolve(selfBody));
  for (size_t i = start; i < receivers_.size(); ++i) {
    auto* listener = static_cast<Component*>(world_->Resolve(receivers_[i]));
    auto* otherCollider = static_cast<Collider*>(world_->Resolve(other));
    if (!otherCollider) break;  // it went away during a callback
    if (!listener || !listener->isActiveAndEnabled() || listener->destroyRequested()) continue;
    if (e.trigger) {
      if (enter) listener->OnTriggerEnter(*otherCollider);
      else listener->OnTriggerExit(*otherCollider);
      continue;
    }
    Collision collision;
    collision.collider = otherCollider;
    collision.rigidbody = otherCollider->attachedRigidbody();
    collision.point = e.point;
    collision.normal = asA ? e.normalOnB : -e.normalOnB;
    if (enter) listener->OnCollisionEnter(collision);
    else listener->OnCollisionExit(collision);
  }
  receivers_.resize(start);
}

}  // namespace eng
