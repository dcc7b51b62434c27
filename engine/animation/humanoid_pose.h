#pragma once
// HumanoidPose: the procedural pose of a two-legged rig built from
// primitives. Each frame, after the animators advanced and before the IK
// constraints bend the arms, it sets the bones' local pose from the rest pose
// captured when it first saw each bone, and from the animator's parameters it
// is told to read (their names are configured, the engine knows none):
//
//   walk speed (Float)  0 = idle, breathing; 0.75..1 = walking: legs swing,
//                       knees lift, arms counter-swing, the body bobs. The
//                       pace and the stride grow with it; above 1 it runs.
//   aim (Bool)          arms forward and still (the IK then puts the hands
//                       on the grips), no torso twist.
//   spin (Bool)         the hips spin about y with a slight crouch; a spin
//                       let go finishes its turn instead of snapping back.
//   celebrate (Bool)    arms up in a V, hopping.
//   walk/run/idle       triggers that set a gait held until the next one
//   trigger             (for movers that fire triggers instead of a float);
//   attack trigger      swipes of alternating arms until the next trigger.
//
// Every change of state is blended with the time constant `blendTime`, so
// nothing pops. Time is the animator's step, so a paused game or a disabled
// animator freezes the pose; the same steps give the same pose.
//
// Bone conventions: limbs hang along their bone's -y at rest, the rig faces
// +z, a positive angle about x swings a limb backwards. Any bone may be left
// empty; that part is then not posed.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

template <class T>
class Fields;
class Animator;
class Transform;

class HumanoidPose final : public Component {
  ENG_COMPONENT(HumanoidPose)

 public:
  static void Reflect(Fields<HumanoidPose>& f);

  Ref<Animator> animator;  // empty: the Animator on this entity

  Ref<Transform> hips, spine, head;
  Ref<Transform> rightUpperArm, rightArm, rightHand, leftUpperArm, leftArm, leftHand;
  Ref<Transform> rightUpperLeg, rightLowerLeg, rightFoot, leftUpperLeg, leftLowerLeg, leftFoot;

  // Names of the animator parameters read; empty ones are not read.
  std::string walkSpeedParameter;  // Float (or Int)
  std::string aimParameter;        // Bool
  std::string spinParameter;       // Bool
  std::string celebrateParameter;  // Bool
  std::string walkTrigger, runTrigger, idleTrigger, attackTrigger;  // Triggers

  float cyclesPerSecond = 2;   // walk cycles (two steps) per second at walk speed 1
  float strideAngle = 32;      // degrees each thigh swings either way at walk speed 1
  float armSwingAngle = 26;    // degrees each arm swings either way at walk speed 1
  float bobHeight = 0.05f;     // units the hips sink when the legs are apart, at speed 1
  float triggerWalkSpeed = 0.8f;  // the walk speed the walk trigger holds
  float triggerRunSpeed = 1.4f;   // the walk speed the run trigger holds
  float blendTime = 0.1f;      // seconds, time constant of every blend (~3x to settle)
  float aimRaiseAngle = 80;    // degrees the arms come forward when aiming
  float spinSpeed = 1080;      // degrees per second
  float crouchDepth = 0.12f;   // units the hips sink while spinning
  float hopHeight = 0.2f;      // units, celebration hops
  float hopsPerSecond = 2.2f;
  float attackTime = 0.5f;     // seconds per swipe
  float breathsPerSecond = 0.3f;

  // One frame; the animation module calls it after the animators advanced.
  void Pose();

  // The blended state, 0..1 (the gait is the walk speed being shown).
  float gait() const { return gait_; }
  float aimWeight() const { return aim_; }
  float spinAngle() const { return spinAngle_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  enum Bone {
    kHips, kSpine, kHead,
    kRightUpperArm, kRightArm, kRightHand, kLeftUpperArm, kLeftArm, kLeftHand,
    kRightUpperLeg, kRightLowerLeg, kRightFoot, kLeftUpperLeg, kLeftLowerLeg, kLeftFoot,
    kBoneCount,
  };
  enum Input { kWalk, kAim, kSpin, kCelebrate, kWalkTrigger, kRunTrigger, kIdleTrigger,
               kAttackTrigger, kInputCount };
  enum class Gait : uint8_t { None, Idle, Walk, Run, Attack };
  struct Rest {
    Vec3 position;
    Quat rotation;
    bool captured = false;
  };

  void ResolveInputs(Animator& a);
  float Read(const Animator& a, Input input) const;
  bool Consume(Animator& a, Input input);
  void Advance(float dt, Animator& a);
  void Apply(Bone bone, Vec3 offset, Quat turn);

  std::array<Rest, kBoneCount> rest_{};
  std::array<int, kInputCount> inputs_{};
  // The parameter list the indices were resolved against.
  const void* resolvedData_ = nullptr;
  size_t resolvedSize_ = 0;
  ObjectId resolvedAnimator_{};
  uint32_t reportedInputs_ = 0;  // bits of inputs already logged
  bool reportedAnimator_ = false;

  Gait triggered_ = Gait::None;
  float gait_ = 0, aim_ = 0, celebrate_ = 0, crouch_ = 0, attack_ = 0;
  float phase_ = 0, breath_ = 0, hop_ = 0, swipe_ = 0;  // cycles, 0..1
  float spinAngle_ = 0;  // degrees, 0..360
};

}  // namespace eng
