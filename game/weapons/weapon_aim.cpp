/*
 * Shoot stores a target and sets shooting; from then on LateUpdate keeps the manager firing and
 * turns the pivot each frame, until Stop is called or the target is gone. Stop drops the target
 * and starts ToZero, which brings the pivot back over several frames. The handle c marks that
 * return as running, so a repeated Stop does not start a second one.
 */
#include "game/weapons/weapon_aim.h"

#include "engine/core/entity.h"
#include "engine/core/scheduler.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/math/quaternion.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/weapons/weapon_manager.h"

namespace game {

void WeaponAim::Start() {
  if (WeaponManager* m = manager.get()) m->Stop();
}

void WeaponAim::Shoot(eng::Transform& best1) {
  // Cancels a return to rest, which would otherwise turn the pivot against LateUpdate and raise
  // kWeaponEnd in the middle of the fight. A cancelled sequence does not reach its own clearing of
  // c, hence the next line.
  StopAllSequences();
  c = {};
  if (WeaponManager* m = manager.get()) m->Shoot();
  target = &best1;
  shooting = true;
}

void WeaponAim::Stop() {
  if (world().scheduler().IsRunning(c)) return;
  shooting = false;
  target.reset();
  if (entity().activeInHierarchy()) {
    // The first step runs now: a pivot already at rest reports "WeaponEnd"
    // before the weapons are stopped.
    const eng::SequenceHandle h = StartSequence(ToZero());
    // ToZero may have ended inside StartSequence, so the handle is kept only if it still runs.
    c = world().scheduler().IsRunning(h) ? h : eng::SequenceHandle{};
  }
  if (WeaponManager* m = manager.get()) m->Stop();
}

void WeaponAim::Relocate() {
  if (WeaponManager* m = manager.get()) m->Relocate();
  if (eng::Transform* p = pivot.get()) p->SetLocalRotation(eng::Quat::identity());
}

eng::Vec3 WeaponAim::GetTargetDistance() const {
  const eng::Transform* t = target.get();
  const eng::Transform* p = pivot.get();
  if (!t || !p) return {};
  return t->position() - p->position();
}

void WeaponAim::LateUpdate() {
  if (!shooting) return;
  eng::Transform* t = target.get();
  if (!t) {
    // Cleared before the event, so the event is raised once per lost target and a handler that
    // calls Shoot keeps its new engagement.
    shooting = false;
    EventManager::instance().InvokeEvent(ev::kTargetKilled);
    return;
  }
  if (WeaponManager* m = manager.get()) m->Shoot();
  eng::Transform* p = pivot.get();
  if (!p) return;
  const eng::Vec3 goal = t->position();
  const eng::Vec3 at = p->position();
  eng::Vec3 d = goal - at;
  eng::Vec3 f = p->forward();
  d.y = 0;
  f.y = 0;
  // A target straight above or below the pivot gives no direction to turn to.
  if (d.sqrMagnitude() < 1e-10f) return;
  const eng::Vec3 dn = d.normalized();
  const eng::Vec3 fn = f.normalized();
  if (eng::Angle(fn, dn) > kLockAngle) {
    // The sign picks the shorter way round. At angularSpeed 120 the rate is 24 degrees per second,
    // or 0.4 degrees in a frame of 1/60 second.
    const float sign = eng::SignedAngle(fn, dn, p->up()) >= 0 ? 1.0f : -1.0f;
    p->Rotate(eng::Vec3::up(), angularSpeed / 5 * world().time().deltaTime * sign, eng::Space::Self);
  } else {
    // Aiming at a point of the pivot's own height keeps it level.
    p->LookAt(eng::Vec3{goal.x, at.y, goal.z});
  }
}

eng::Sequence WeaponAim::ToZero() {
  while (true) {
    eng::Transform* p = pivot.get();
    if (!p) break;
    const eng::Quat q = p->localRotation();
    if (eng::Angle(q, eng::Quat::identity()) <= kRestAngle) break;
    p->SetLocalRotation(eng::Lerp(q, eng::Quat::identity(), angularSpeed * world().time().deltaTime));
    co_await eng::NextFrame();
  }
  // Removes the last degree or less that kRestAngle leaves over.
  if (eng::Transform* p = pivot.get()) p->SetLocalRotation(eng::Quat::identity());
  EventManager::instance().InvokeEvent(ev::kWeaponEnd);
  c = {};
}

void WeaponAim::Reflect(eng::Fields<WeaponAim>& f) {
  f.Field("angularSpeed", &WeaponAim::angularSpeed)
      .Field("pivot", &WeaponAim::pivot)
      .Required()
      .Field("manager", &WeaponAim::manager)
      .Required()
      .Field("from", &WeaponAim::from)
      .Required();
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::WeaponAim)
