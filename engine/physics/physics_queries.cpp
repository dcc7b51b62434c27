// Ray casts, overlaps and sweeps, and the free functions of physics.h that
// reach the current World's physics.
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {

// Bullet needs an end to every ray; nothing in a level is this far.
constexpr float kLongestRay = 1e5f;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Called back through the filter that PrepareQuery fills in: self is the PhysicsWorld, slot an
// index into colliders_. A removed collider leaves its slot null until the slot is reused.
bool PhysicsWorld::AcceptCollider(void* self, int32_t slot) {
  const auto& pw = *static_cast<const PhysicsWorld*>(self);
  const Collider* c = pw.colliders_[static_cast<size_t>(slot)].collider;
  // One being destroyed this frame is already gone for queries.
  return c && !c->destroyRequested();
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, bool hitTriggers) {
  // Cleared before any early return, so a miss never leaves the caller with an older hit.
  hit = {};
  const Vec3 dir = direction.normalized();
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (dir == Vec3{} || !Finite(origin) || !(maxDistance > 0)) return false;
  const float length = std::min(maxDistance, kLongestRay);
  // Must come before the scene is asked: it flushes pending structure changes and syncs the masked
  // layers not yet synced this frame and step.
  const bullet::QueryFilter filter = PrepareQuery(layerMask, hitTriggers);
  bullet::QueryHit h;
  if (!scene_->Raycast(origin, origin + dir * length, filter, h)) return false;
  hit.collider = colliders_[static_cast<size_t>(h.owner)].collider;
  hit.point = h.point;
  hit.normal = h.normal;
  // The fraction is of the shortened ray, so it is scaled by length and not maxDistance: 0.25
  // along a ray of 40 is 10.
  hit.distance = h.fraction * length;
  return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                uint32_t layerMask, bool hitTriggers) {
  out.clear();
  // A radius of zero is allowed; negative, NaN and infinite ones find nothing, and out is already
  // empty by then.
  if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return 0;
  const bullet::QueryFilter filter = PrepareQuery(layerMask, hitTriggers);
  overlap_.clear();
  scene_->OverlapSphere(center, radius, filter, overlap_);
  // The scene reports slots, which are turned into components here. overlap_ is a member used as
  // scratch space, overwritten by the next call.
  for (int32_t slot : overlap_) out.push_back(colliders_[static_cast<size_t>(slot)].collider);
  return static_cast<int>(out.size());
}

// Sweeps from one point to another and returns the collider hit, or null. The hit carries the
// fraction of the path, not a distance, and is left as it was on a miss, unlike in Raycast.
// Triggers are never met.
Collider* PhysicsWorld::SphereCast(Vec3 from, Vec3 to, float radius, uint32_t layerMask,
                                   SweepHit* hit) {
  // The limit is on the squared length, so paths shorter than about 1e-6 count as no movement.
  if (!Finite(from) || !Finite(to) || (to - from).sqrMagnitude() < 1e-12f) return nullptr;
  const bullet::QueryFilter filter = PrepareQuery(layerMask, /*hitTriggers=*/false);
  bullet::QueryHit h;
  // A sphere of almost no radius is cast as a ray instead.
  const bool found = radius > 1e-4f ? scene_->SphereCast(from, to, radius, filter, h)
                                    : scene_->Raycast(from, to, filter, h);
  if (!found) return nullptr;
  if (hit) *hit = {h.point, h.normal, h.fraction};
  return colliders_[static_cast<size_t>(h.owner)].collider;
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

namespace Physics {

namespace {

// Null when no World is current; the functions below then fall back to a miss, a default or
// nothing. The first call for a World also sets up its physics and frame hooks, through
// PhysicsWorld::Of.
PhysicsWorld* Current() {
  World* w = World::Current();
  return w ? &PhysicsWorld::Of(*w) : nullptr;
}

}  // namespace

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
             bool hitTriggers) {
  PhysicsWorld* pw = Current();
  if (!pw) {
    // Matches what a miss does, so callers need not tell a missing World apart.
    hit = {};
    return false;
  }
  return pw->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                  bool hitTriggers) {
  PhysicsWorld* pw = Current();
  if (!pw) {
    out.clear();
    return 0;
  }
  return pw->OverlapSphere(center, radius, out, layerMask, hitTriggers);
}

// Queries sync a layer once per frame and step, so a transform moved after such a query is not
// seen by the next one unless this is called in between.
void SyncTransforms() {
  if (PhysicsWorld* pw = Current()) pw->SyncTransforms();
}

Vec3 gravity() {
  PhysicsWorld* pw = Current();
  return pw ? pw->gravity() : Vec3{0, -9.81f, 0};
}

// Without a World the value is dropped, not kept for a later one.
void SetGravity(Vec3 g) {
  if (PhysicsWorld* pw = Current()) pw->SetGravity(g);
}

void SetLayerName(int layer, std::string name) {
  if (PhysicsWorld* pw = Current()) pw->SetLayerName(layer, std::move(name));
}

int NameToLayer(std::string_view name) {
  PhysicsWorld* pw = Current();
  return pw ? pw->NameToLayer(name) : -1;
}

// The view points into the World's name table, so it must not be kept past a rename of that layer.
std::string_view LayerToName(int layer) {
  PhysicsWorld* pw = Current();
  return pw ? pw->LayerToName(layer) : std::string_view{};
}

// Unknown names are skipped without an error, so a mask of only unknown names is 0 and matches
// nothing. With Enemy as 9 and Ground as 11 the result is 0xa00.
uint32_t GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* pw = Current()) pw->IgnoreLayerCollision(a, b, ignore);
}

// False, meaning the layers collide, is also the answer without a World or for a layer outside 0
// to 31.
bool GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* pw = Current();
  return pw && pw->GetIgnoreLayerCollision(a, b);
}

}  // namespace Physics
}  // namespace eng
