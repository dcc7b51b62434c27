#pragma once
// A World ticked at 60 frames a second, and small rigs made in code: a bare
// three-bone chain for the IK tests, and a two-legged rig with an animator
// and a HumanoidPose reading the usual parameter names.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/humanoid_pose.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"

namespace eng::testing {

inline constexpr float kFrame = 1.0f / 60;

struct Chain {
  Transform* root;
  Transform* mid;
  Transform* tip;
  Transform* target;
  Transform* hint;
  TwoBoneIKConstraint* ik;
};

struct Rig {
  Entity* entity;
  Animator* animator;
  HumanoidPose* pose;
  Transform* rightUpperLeg;
  Transform* rightUpperArm;
};

class AnimationTest : public ::testing::Test {
 protected:
  Transform& Bone(const std::string& name, Transform* parent, Vec3 at) {
    Transform& t = world.CreateEntity(name, parent).transform();
    t.SetLocalPosition(at);
    return t;
  }

  // Upper bone of `upper` along -y from (0, 2, 0), lower bone of `lower`; the
  // target starts on the tip and the hint in front (+z) of the elbow.
  Chain MakeChain(float upper = 1, float lower = 1) {
    Transform& base = Bone("Chain", nullptr, {});
    Transform& root = Bone("Upper", &base, {0, 2, 0});
    Transform& mid = Bone("Lower", &root, {0, -upper, 0});
    Transform& tip = Bone("Hand", &mid, {0, -lower, 0});
    Transform& target = Bone("Target", nullptr, tip.position());
    Transform& hint = Bone("Hint", nullptr, mid.position() + Vec3{0, 0, 1});
    world.BeginConstruction();
    auto& ik = base.entity().AddComponent<TwoBoneIKConstraint>();
    ik.root = &root;
    ik.mid = &mid;
    ik.tip = &tip;
    ik.target = &target;
    ik.hint = &hint;
    world.EndConstruction();
    return {&root, &mid, &tip, &target, &hint, &ik};
  }

  // Hips, a right leg and a right arm: enough to read the walk from.
  Rig MakeRig(const std::string& name = "Rig") {
    Transform& root = Bone(name, nullptr, {});
    Transform& hips = Bone("Hips", &root, {0, 1, 0});
    Transform& leg = Bone("RightUpperLeg", &hips, {0.15f, 0, 0});
    Transform& shin = Bone("RightLowerLeg", &leg, {0, -0.45f, 0});
    Transform& arm = Bone("RightUpperArm", &hips, {0.3f, 0.6f, 0});
    world.BeginConstruction();
    auto& animator = root.entity().AddComponent<Animator>();
    using T = Animator::ParameterType;
    animator.parameters = {{"InputY", T::Float}, {"Shooting", T::Bool}, {"Explode", T::Bool},
                           {"Goal", T::Bool}, {"Walk", T::Trigger}, {"Idle", T::Trigger}};
    auto& pose = root.entity().AddComponent<HumanoidPose>();
    pose.hips = &hips;
    pose.rightUpperLeg = &leg;
    pose.rightLowerLeg = &shin;
    pose.rightUpperArm = &arm;
    pose.walkSpeedParameter = "InputY";
    pose.aimParameter = "Shooting";
    pose.spinParameter = "Explode";
    pose.celebrateParameter = "Goal";
    pose.walkTrigger = "Walk";
    pose.idleTrigger = "Idle";
    world.EndConstruction();
    return {&root.entity(), &animator, &pose, &leg, &arm};
  }

  void RunFor(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }

  World world{7};
};

// Forward swing of a limb that hangs along -y, in degrees (+ = forward, +z).
inline float SwingForward(const Transform& bone) {
  const Vec3 down = bone.localRotation() * Vec3::down();
  return std::atan2(down.z, -down.y) * 57.29578f;
}

}  // namespace eng::testing
