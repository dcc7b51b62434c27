/*
 * Moves a pooled projectile and reports what it strikes. Update flies it and counts its time down,
 * while FixedUpdate probes ahead with a ray. Both ways to end meet in currentTime: a hit sets it
 * to zero, and the next Update returns the entity to the pool.
 */
#include "game/weapons/bullet.h"

#include "engine/core/world_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/services/object_pool.h"
#include "game/sound/sound_controller.h"
#include "game/weapons/collision_target.h"

namespace game {

// Runs again on each reuse from the pool, giving the bullet its full flight time back.
void Bullet::OnEnable() { currentTime = timeToLive; }

void Bullet::Update() {
  moved = true;
  const float dt = world().time().deltaTime;
  eng::Transform& t = transform();
  t.SetPosition(t.position() + t.forward() * (speed * dt));
  currentTime -= dt;
  if (currentTime <= 0) world().Service<eng::ObjectPool>().Despawn(entity());
}

void Bullet::FixedUpdate() {
  if (!moved) return;
  eng::Transform& t = transform();
  eng::RaycastHit hit;
  if (!eng::Physics::Raycast(t.position(), t.forward(), hit, kProbeLength, kEnemyMask)) return;
  eng::Entity& struck = hit.collider->entity();
  if (auto* ct = struck.GetComponent<CollisionTarget>()) {
    if (ct->HasTag(target)) {
      const eng::Vec3 at = struck.transform().position();
      const float damage = static_cast<float>(value);
      ct->DoAtionEnter(id, damage, at);
      onCollision.Invoke(id, damage, at);
      SoundController::Request(hitSound);
    }
    // Piercing bullets pass any CollisionTarget, even one with another tag, but a collider on the
    // enemy layer without that component still stops them.
    if (piercing) return;
  }
  // Spent: anything on the enemy layer stops it, tagged or not.
  currentTime = 0;
}

// An empty result means the bullet is accepted; otherwise the text names the missing field.
std::string Bullet::CheckConfig(const Bullet& b) {
  if (b.id.empty()) return "needs an \"id\" (the damage source its hits report)";
  if (b.target.empty()) return "needs a \"target\" (the tag of what it may hit)";
  return {};
}

void Bullet::Reflect(eng::Fields<Bullet>& f) {
  f.Field("hitSound", &Bullet::hitSound)
      .Field("onCollision", &Bullet::onCollision)
      .Field("timeToLive", &Bullet::timeToLive)
      .Check(eng::Positive, "must be above 0")
      .Field("piercing", &Bullet::piercing)
      .Field("target", &Bullet::target)
      .Required()
      .Field("id", &Bullet::id)
      .Required()
      .Field("value", &Bullet::value)
      .Check(eng::NonNegative, "damage must be 0 or more")
      .Field("speed", &Bullet::speed)
      .Check(eng::NonNegative, "must be 0 or more");
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Bullet)
