#pragma once
// WeaponAim: one arm of the character that aims by itself. Given a target by
// the player's target check, it keeps its weapon manager firing and turns its
// pivot about the vertical axis towards the target at a constant rate
// (angularSpeed / 5 degrees per second), locking on exactly once within 5
// degrees. Stopped, it turns the pivot back to rest and then raises
// "WeaponEnd"; when its target entity is gone it raises "TargetKilled" so the
// player looks for new targets at once.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/math/vector.h"

namespace game {

class WeaponManager;

class WeaponAim : public eng::Component {
  ENG_COMPONENT(WeaponAim)

 public:
  // Threshold between the constant-rate turn and the exact lock, degrees.
  static constexpr float kLockAngle = 5;
  // The return to rest ends within this many degrees of rest.
  static constexpr float kRestAngle = 1;

  float angularSpeed = 120;         // the turn runs at angularSpeed / 5 degrees per second
  eng::Ref<eng::Transform> pivot;   // what turns; its local rotation identity is the rest pose
  eng::Ref<eng::Transform> target;  // the current target, or none
  eng::Ref<WeaponManager> manager;
  bool shooting = false;            // engaged: given a target and not stopped since
  eng::Ref<eng::Transform> from;    // distances for choosing the target are measured from here
  eng::SequenceHandle c;            // the running return to rest, or none

  void Shoot(eng::Transform& best1);
  void Stop();
  void Relocate();
  eng::Vec3 GetTargetDistance() const;

  void Start() override;
  void LateUpdate() override;
  // A sequence ends with its entity; the handle must not outlive it.
  void OnDisable() override { c = {}; }

  static void Reflect(eng::Fields<WeaponAim>& f);

 private:
  eng::Sequence ToZero();
};

}  // namespace game
