#include "engine/animation/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_world.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/math/mathf.h"

namespace eng {
namespace {

// Bones shorter than this (units) are treated as having no length.
constexpr float kMinLength = 1e-4f;

// Any unit vector at right angles to the unit vector d.
Vec3 AnyPerpendicular(Vec3 d) {
  Vec3 p = Cross(d, Vec3::up());
  if (p.sqrMagnitude() < 1e-6f) p = Cross(d, Vec3::right());
  return p.normalized();
}

// The part of v at right angles to the unit vector d.
Vec3 Across(Vec3 v, Vec3 d) { return v - d * Dot(v, d); }

}  // namespace

void TwoBoneIKConstraint::Reflect(Fields<TwoBoneIKConstraint>& f) {
  f.Field("root", &TwoBoneIKConstraint::root)
      .Field("mid", &TwoBoneIKConstraint::mid)
      .Field("tip", &TwoBoneIKConstraint::tip)
      .Field("target", &TwoBoneIKConstraint::target)
      .Field("hint", &TwoBoneIKConstraint::hint)
      .Field("weight", &TwoBoneIKConstraint::weight_);
}

void TwoBoneIKConstraint::SetWeight(float w) {
  weight_ = std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
}

void TwoBoneIKConstraint::OnEnable() { AnimationWorld::Of(world()).Add(*this); }

void TwoBoneIKConstraint::OnDisable() {
  wrote_ = false;
  if (AnimationWorld* aw = world().FindService<AnimationWorld>()) aw->Remove(*this);
}

Quat TwoBoneIKConstraint::Animated(Transform& bone, BoneMemory& memory) const {
  const Quat now = bone.localRotation();
  if (wrote_ && now == memory.written) return memory.animated;
  memory.animated = now;
  return now;
}

bool TwoBoneIKConstraint::CheckChain(Transform* r, Transform* m, Transform* t) {
  if (r && m && t && target && m->IsChildOf(*r) && t->IsChildOf(*m) && m != r && t != m)
    return true;
  if (!reported_) {
    reported_ = true;
    Log::Error("TwoBoneIKConstraint on " + transform().Path() +
               ": needs root, mid, tip and target, with mid below root and tip below mid");
  }
  return false;
}

void TwoBoneIKConstraint::Solve() {
  Transform* r = root.get();
  Transform* m = mid.get();
  Transform* t = tip.get();
  const float w = std::isfinite(weight_) ? Clamp01(weight_) : 0.0f;
  if (w <= 0 && !wrote_) return;  // nothing to bend and nothing to put back
  if (!CheckChain(r, m, t)) return;

  // Start from the animated pose, whatever was written over it last frame.
  const Quat animRoot = Animated(*r, rootMemory_);
  const Quat animMid = Animated(*m, midMemory_);
  r->SetLocalRotation(animRoot);
  m->SetLocalRotation(animMid);
  wrote_ = false;
  if (w <= 0) return;

  const Vec3 a = r->position();
  const Vec3 b = m->position();
  const Vec3 c = t->position();
  const Vec3 goal = target->position();
  const float upper = Distance(a, b);
  const float lower = Distance(b, c);
  const Vec3 toGoal = goal - a;
  const float reach = toGoal.magnitude();

  Quat turnRoot = Quat::identity();  // world-space turns of the two bones
  Quat turnMid = Quat::identity();
  if (upper < kMinLength && lower < kMinLength) return;
  // Any pose reaches a target on the root; a target at no finite place is
  // not reached at all.
  if (!(reach >= kMinLength) || !std::isfinite(reach)) return;
  const Vec3 dir = toGoal / reach;
  if (upper < kMinLength) {
    turnMid = Quat::FromToRotation(c - b, goal - b);
  } else if (lower < kMinLength) {
    turnRoot = Quat::FromToRotation(b - a, toGoal);
  } else {
    // The triangle root-elbow-tip with the root-tip side clamped to what the
    // bones can span: a target too far gets the chain straight towards it.
    const float span = std::clamp(reach, std::fabs(upper - lower), upper + lower);
    const float cosRoot =
        std::clamp((upper * upper + span * span - lower * lower) / (2 * upper * span), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1 - cosRoot * cosRoot));
    // The elbow goes to the side of the hint, else to where it already is.
    Vec3 side = hint ? Across(hint->position() - a, dir) : Vec3::zero();
    if (side.sqrMagnitude() < 1e-8f) side = Across(b - a, dir);
    side = side.sqrMagnitude() < 1e-8f ? AnyPerpendicular(dir) : side.normalized();
    const Vec3 elbow = a + dir * (upper * cosRoot) + side * (upper * sinRoot);
    const Vec3 end = a + dir * span;
    turnRoot = Quat::FromToRotation(b - a, elbow - a);
    turnMid = Quat::FromToRotation(turnRoot * (c - b), end - elbow);
  }

  // New local rotations from the world-space turns. With the mid bone a
  // direct child of the root (the usual arm) no further walk up the
  // hierarchy is needed.
  Transform* parent = r->parent();
  const Quat parentRotation = parent ? parent->rotation() : Quat::identity();
  const Quat rootWorld = turnRoot * (parentRotation * animRoot);
  const Quat solvedRoot = (parentRotation.inverse() * rootWorld).normalized();
  Quat solvedMid;
  if (m->parent() == r) {
    solvedMid = (rootWorld.inverse() * (turnMid * (rootWorld * animMid))).normalized();
  } else {
    r->SetLocalRotation(solvedRoot);
    m->SetRotation(turnMid * m->rotation());
    solvedMid = m->localRotation();
  }
  r->SetLocalRotation(w < 1 ? Slerp(animRoot, solvedRoot, w) : solvedRoot);
  m->SetLocalRotation(w < 1 ? Slerp(animMid, solvedMid, w) : solvedMid);
  rootMemory_.written = r->localRotation();
  midMemory_.written = m->localRotation();
  wrote_ = true;
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::TwoBoneIKConstraint)
