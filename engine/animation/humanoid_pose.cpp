/*
 * Computes the pose of a rig by formula from a few animator parameters. AnimationWorld::Step calls
 * Pose once per frame: it resolves parameter names to indices when the animator or its list has
 * changed, lets Advance consume triggers and move the blend weights and phases, then derives
 * angles from those and writes them through Apply. Weights and phases carry over between frames,
 * while a bone's transform is read only once, for its rest pose, so errors do not build up in the
 * rig.
 */
#include "engine/animation/humanoid_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_world.h"
#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/math/mathf.h"
#include "engine/math/trig.h"

namespace eng {
namespace {

constexpr float kTwoPi = 2 * kPi;

// Turns about one axis, in degrees; cheaper than Quat::Euler for one angle.
Quat TurnX(float deg) {
  // A quaternion holds the half angle: a turn of 90 degrees stores the sine and cosine of 45,
  // about 0.707 each.
  const float h = deg * kDeg2Rad * 0.5f;
  return {Sin(h), 0, 0, Cos(h)};
}
Quat TurnY(float deg) {
  const float h = deg * kDeg2Rad * 0.5f;
  return {0, Sin(h), 0, Cos(h)};
}
Quat TurnZ(float deg) {
  const float h = deg * kDeg2Rad * 0.5f;
  return {0, 0, Sin(h), Cos(h)};
}

// Advances a phase counted in cycles, kept in [0, 1).
float Wrap(float cycles) { return cycles - std::floor(cycles); }

// Content values that would poison the pose (NaN, infinities) read as 0.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Ties a configured name to the field name shown in the log and the kind of parameter it needs, so
// one loop can check all inputs.
struct InputSpec {
  std::string HumanoidPose::*name;
  const char* field;
  bool trigger;  // else a Bool, or for the walk speed a Float or Int
};

}  // namespace

void HumanoidPose::Reflect(Fields<HumanoidPose>& f) {
  f.Field("animator", &HumanoidPose::animator)
      .Field("hips", &HumanoidPose::hips)
      .Field("spine", &HumanoidPose::spine)
      .Field("head", &HumanoidPose::head)
      .Field("rightUpperArm", &HumanoidPose::rightUpperArm)
      .Field("rightArm", &HumanoidPose::rightArm)
      .Field("rightHand", &HumanoidPose::rightHand)
      .Field("leftUpperArm", &HumanoidPose::leftUpperArm)
      .Field("leftArm", &HumanoidPose::leftArm)
      .Field("leftHand", &HumanoidPose::leftHand)
      .Field("rightUpperLeg", &HumanoidPose::rightUpperLeg)
      .Field("rightLowerLeg", &HumanoidPose::rightLowerLeg)
      .Field("rightFoot", &HumanoidPose::rightFoot)
      .Field("leftUpperLeg", &HumanoidPose::leftUpperLeg)
      .Field("leftLowerLeg", &HumanoidPose::leftLowerLeg)
      .Field("leftFoot", &HumanoidPose::leftFoot)
      .Field("walkSpeedParameter", &HumanoidPose::walkSpeedParameter)
      .Field("aimParameter", &HumanoidPose::aimParameter)
      .Field("spinParameter", &HumanoidPose::spinParameter)
      .Field("celebrateParameter", &HumanoidPose::celebrateParameter)
      .Field("walkTrigger", &HumanoidPose::walkTrigger)
      .Field("runTrigger", &HumanoidPose::runTrigger)
      .Field("idleTrigger", &HumanoidPose::idleTrigger)
      .Field("attackTrigger", &HumanoidPose::attackTrigger)
      .Field("cyclesPerSecond", &HumanoidPose::cyclesPerSecond)
      .Field("strideAngle", &HumanoidPose::strideAngle)
      .Field("armSwingAngle", &HumanoidPose::armSwingAngle)
      .Field("bobHeight", &HumanoidPose::bobHeight)
      .Field("triggerWalkSpeed", &HumanoidPose::triggerWalkSpeed)
      .Field("triggerRunSpeed", &HumanoidPose::triggerRunSpeed)
      .Field("blendTime", &HumanoidPose::blendTime)
      .Field("aimRaiseAngle", &HumanoidPose::aimRaiseAngle)
      .Field("spinSpeed", &HumanoidPose::spinSpeed)
      .Field("crouchDepth", &HumanoidPose::crouchDepth)
      .Field("hopHeight", &HumanoidPose::hopHeight)
      .Field("hopsPerSecond", &HumanoidPose::hopsPerSecond)
      .Field("attackTime", &HumanoidPose::attackTime)
      .Field("breathsPerSecond", &HumanoidPose::breathsPerSecond);
}

void HumanoidPose::OnEnable() {
  if (!animator) animator = GetComponent<Animator>();
  if (!animator && !reportedAnimator_) {
    reportedAnimator_ = true;
    Log::Error("HumanoidPose on " + transform().Path() +
               ": no animator configured and none on the entity; the rig stays still");
  }
  // Joins the list even without an animator: Pose returns early until one is assigned.
  AnimationWorld::Of(world()).Add(*this);
}

void HumanoidPose::OnDisable() {
  if (AnimationWorld* aw = world().FindService<AnimationWorld>()) aw->Remove(*this);
}

// Looks each name up once, so that the reads of every frame need no string compares. An input that
// is unnamed, undeclared or of the wrong type keeps -1, which Read takes as 0 and Consume as not
// fired; the other inputs still work.
void HumanoidPose::ResolveInputs(Animator& a) {
  // The order must follow the Input enum, since the same index picks the spec, the slot in inputs_
  // and the report bit.
  static const InputSpec kSpecs[kInputCount] = {
      {&HumanoidPose::walkSpeedParameter, "walkSpeedParameter", false},
      {&HumanoidPose::aimParameter, "aimParameter", false},
      {&HumanoidPose::spinParameter, "spinParameter", false},
      {&HumanoidPose::celebrateParameter, "celebrateParameter", false},
      {&HumanoidPose::walkTrigger, "walkTrigger", true},
      {&HumanoidPose::runTrigger, "runTrigger", true},
      {&HumanoidPose::idleTrigger, "idleTrigger", true},
      {&HumanoidPose::attackTrigger, "attackTrigger", true},
  };
  resolvedData_ = a.parameters.data();
  resolvedSize_ = a.parameters.size();
  resolvedAnimator_ = a.id();
  for (int i = 0; i < kInputCount; ++i) {
    const std::string& name = this->*kSpecs[i].name;
    inputs_[i] = -1;
    if (name.empty()) continue;
    const int index = a.FindIndex(name);
    std::string problem;
    if (index < 0) {
      problem = "is not declared by the animator";
    } else {
      const Animator::ParameterType type = a.parameters[static_cast<size_t>(index)].type;
      using T = Animator::ParameterType;
      const bool fits = kSpecs[i].trigger ? type == T::Trigger
                        : i == kWalk      ? type == T::Float || type == T::Int
                                          : type == T::Bool;
      if (fits) inputs_[i] = index;
      else problem = kSpecs[i].trigger ? "is not a Trigger" : i == kWalk ? "is not a Float" : "is not a Bool";
    }
    // The bit outlives a new resolve, so an input that fails again with another animator is not
    // logged twice.
    if (!problem.empty() && !(reportedInputs_ & (1u << i))) {
      reportedInputs_ |= 1u << i;
      Log::Error("HumanoidPose on " + transform().Path() + ": " + kSpecs[i].field + " \"" + name +
                 "\" " + problem);
    }
  }
}

float HumanoidPose::Read(const Animator& a, Input input) const {
  const int i = inputs_[input];
  return i < 0 ? 0.0f : Finite(a.parameters[static_cast<size_t>(i)].value);
}

// Clears the trigger as it reads it, so one SetTrigger acts once.
bool HumanoidPose::Consume(Animator& a, Input input) {
  const int i = inputs_[input];
  if (i < 0 || a.parameters[static_cast<size_t>(i)].value == 0) return false;
  a.parameters[static_cast<size_t>(i)].value = 0;
  return true;
}

void HumanoidPose::Advance(float dt, Animator& a) {
  // The checks are not exclusive: each fired trigger is cleared, and the last one in this order
  // wins, so walk and attack in the same frame give attack. With none fired the held gait stays.
  if (Consume(a, kIdleTrigger)) triggered_ = Gait::Idle;
  if (Consume(a, kWalkTrigger)) triggered_ = Gait::Walk;
  if (Consume(a, kRunTrigger)) triggered_ = Gait::Run;
  if (Consume(a, kAttackTrigger)) triggered_ = Gait::Attack;

  float walk = std::clamp(Read(a, kWalk), 0.0f, 2.0f);
  // A held gait is a floor under the parameter: a run of 1.4 shows 1.4 when the parameter is 0,
  // but 1.8 when it is 1.8.
  if (triggered_ == Gait::Walk) walk = std::max(walk, Finite(triggerWalkSpeed));
  if (triggered_ == Gait::Run) walk = std::max(walk, Finite(triggerRunSpeed));
  const bool spinOn = Read(a, kSpin) != 0;

  // Exponential blends: frame-rate independent, and still at dt = 0.
  const float k = blendTime > 0 ? 1 - std::exp(-dt / blendTime) : 1.0f;
  gait_ += (walk - gait_) * k;
  aim_ += ((Read(a, kAim) != 0 ? 1.0f : 0.0f) - aim_) * k;
  celebrate_ += ((Read(a, kCelebrate) != 0 ? 1.0f : 0.0f) - celebrate_) * k;
  crouch_ += ((spinOn ? 1.0f : 0.0f) - crouch_) * k;
  attack_ += ((triggered_ == Gait::Attack ? 1.0f : 0.0f) - attack_) * k;

  // The pace follows the blended gait: 2 cycles per second at gait 0.8 move the phase by about
  // 0.027 in 1/60 s. Adding up steps keeps the legs continuous when the gait changes.
  phase_ = Wrap(phase_ + Finite(cyclesPerSecond) * gait_ * dt);
  breath_ = Wrap(breath_ + Finite(breathsPerSecond) * dt);
  // The blend only creeps towards 0, so below 0.001 it counts as over and the phase restarts; the
  // next celebration then begins on the ground. The swipe below restarts the same way.
  hop_ = celebrate_ > 1e-3f ? Wrap(hop_ + Finite(hopsPerSecond) * dt) : 0.0f;
  swipe_ = attack_ > 1e-3f && attackTime > 0 ? Wrap(swipe_ + dt / attackTime) : 0.0f;

  const float turn = std::max(0.0f, Finite(spinSpeed)) * dt;
  if (spinOn) {
    spinAngle_ = std::fmod(spinAngle_ + turn, 360.0f);
  } else if (spinAngle_ > 0) {
    // A released spin runs on to the end of its turn: at 1080 degrees per second a step of 1/60 s
    // adds 18, so 350 becomes 368 and ends at 0, the same facing as 360.
    spinAngle_ += turn;
    if (spinAngle_ >= 360 || turn <= 0) spinAngle_ = 0;
  }
}

void HumanoidPose::Apply(Bone bone, Vec3 offset, Quat turn) {
  // The order must follow the Bone enum, whose values index this table and rest_.
  static Ref<Transform> HumanoidPose::* const kBones[kBoneCount] = {
      &HumanoidPose::hips, &HumanoidPose::spine, &HumanoidPose::head,
      &HumanoidPose::rightUpperArm, &HumanoidPose::rightArm, &HumanoidPose::rightHand,
      &HumanoidPose::leftUpperArm, &HumanoidPose::leftArm, &HumanoidPose::leftHand,
      &HumanoidPose::rightUpperLeg, &HumanoidPose::rightLowerLeg, &HumanoidPose::rightFoot,
      &HumanoidPose::leftUpperLeg, &HumanoidPose::leftLowerLeg, &HumanoidPose::leftFoot,
  };
  Transform* t = (this->*kBones[bone]).get();
  if (!t) return;
  Rest& rest = rest_[bone];
  // Captured just before the first write and then kept, since a later capture would take an
  // already posed bone for the rest pose.
  if (!rest.captured) {
    rest = {t->localPosition(), t->localRotation(), true};
  }
  t->SetLocalPosition(rest.position + offset);
  // Multiplied on the right, the turn acts about the bone's own rest axes; the offset above is in
  // the parent's space.
  t->SetLocalRotation(rest.rotation * turn);
}

void HumanoidPose::Pose() {
  Animator* a = animator.get();
  if (!a) return;
  // The indices fit one animator and one parameter array. After a resize, a reallocation or a
  // change of animator they could name the wrong entry or lie past the end.
  if (a->parameters.data() != resolvedData_ || a->parameters.size() != resolvedSize_ ||
      !(a->id() == resolvedAnimator_))
    ResolveInputs(*a);
  Advance(a->deltaTime(), *a);

  // Above a gait of 1.5 the stride stops growing while the phase still speeds up.
  const float stride = std::min(gait_, 1.5f);
  const float walking = Clamp01(gait_ / 0.5f);  // fades the idle breathing out
  const float idle = 1 - walking;
  const float swing = Sin(kTwoPi * phase_);  // +1: right leg forward
  const float lift = Cos(kTwoPi * phase_);   // +: right leg moving forward
  const float breathe = Sin(kTwoPi * breath_) * idle;
  const float c = crouch_;
  // A product, so one full weight stops the swing by itself, and two half weights leave a quarter
  // of it.
  const float free = (1 - aim_) * (1 - celebrate_) * (1 - attack_);  // arms left to swing

  // Hips: sink when the legs are apart, hop, crouch; spin and a little twist
  // with the leading leg.
  const float bob = bobHeight * stride * 0.5f * (Cos(2 * kTwoPi * phase_) - 1);
  // Half a sine wave per hop: 0 at take-off, the full height at hop phase 0.5, 0 again on landing.
  const float hop = hopHeight * celebrate_ * Sin(kPi * hop_);
  Apply(kHips, {0, bob + hop - crouchDepth * c, 0}, TurnY(spinAngle_ - 6 * stride * swing));

  // Spine: lean into the walk or the crouch, back when celebrating; the
  // shoulders turn against the hips unless the arms are busy.
  const float lean = 5 * std::min(stride, 1.2f) + 15 * c - 6 * celebrate_ + 1.5f * breathe;
  const float twist = 10 * stride * swing * free;
  Apply(kSpine, {}, TurnY(twist) * TurnX(lean));
  // Takes back half the twist and 70 percent of the lean, which keeps the head steadier than the
  // torso: of the 15 degrees a full crouch adds, 10.5 are undone.
  Apply(kHead, {}, TurnY(-0.5f * twist) * TurnX(-0.7f * lean - 14 * celebrate_));

  // Legs: the thigh swings, the knee lifts on the way forward, the foot stays
  // roughly level; a crouch bends hips and knees.
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? 1.0f : -1.0f;
    // Positive means forward here, hence the minus in TurnX below. At phase 0.25 and stride 1 the
    // right thigh is at 32 degrees and the left at -32.
    const float forward = strideAngle * stride * swing * s + 40 * c;
    // Only the leg moving forward bends: at phase 0 and stride 1 the right knee is at 44.8 degrees
    // and the left is straight.
    const float knee = strideAngle * 1.4f * stride * std::max(0.0f, lift * s) + 80 * c;
    const Bone upper = side == 0 ? kRightUpperLeg : kLeftUpperLeg;
    Apply(upper, {}, TurnX(-forward));
    // Adding 1 and 2 relies on the Bone enum listing each limb from the top down, as it does for
    // the arms too.
    Apply(static_cast<Bone>(upper + 1), {}, TurnX(knee));
    // Undoes 80 percent of what thigh and knee add up to: a full crouch at rest gives 40 and 80,
    // the foot turns by -32, and 8 degrees of tilt remain.
    Apply(static_cast<Bone>(upper + 2), {}, TurnX(0.8f * (forward - knee)));
  }

  // Arms: counter-swing, or forward to aim, up to celebrate, out in a spin,
  // swiping in turn to attack.
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? 1.0f : -1.0f;
    // Opposite in sign to the thigh of the same side, so the right arm goes back as the right leg
    // comes forward.
    const float counter = -armSwingAngle * stride * swing * s;
    // Half a cycle apart, so one arm is at full reach when the other is at the start of its swipe.
    const float claw = Sin(kPi * Wrap(swipe_ + 0.5f * static_cast<float>(side)));
    const float forward =
        counter * free + aimRaiseAngle * aim_ + 110 * claw * attack_ * (1 - aim_);
    const float out = (6 + 2 * breathe) * free + 155 * celebrate_ + 50 * c - 6 * aim_;
    // The elbow bends further as the arm comes forward: 12 degrees at rest, 27.6 at a
    // counter-swing of 26.
    const float elbow = (12 + 0.6f * std::max(0.0f, counter)) * free + 20 * aim_ +
                        25 * celebrate_ + 30 * attack_;
    const Bone upper = side == 0 ? kRightUpperArm : kLeftUpperArm;
    // TurnX acts first, then TurnZ tilts the swung arm sideways; the sign mirrors it, so a
    // positive `out` moves both arms away from the body.
    Apply(upper, {}, TurnZ(s * out) * TurnX(-forward));
    Apply(static_cast<Bone>(upper + 1), {}, TurnX(-elbow));
    // No turn of its own, but the write still returns the hand to its rest rotation, whatever else
    // has turned it since.
    Apply(static_cast<Bone>(upper + 2), {}, Quat::identity());
  }
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::HumanoidPose)
