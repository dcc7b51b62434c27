#pragma once
// AnimationWorld: the animation module of one World. It owns nothing but the
// lists of enabled animators, pose drivers and IK constraints, and promises,
// once per frame at FrameStage::Animate, to advance every animator by the
// scaled frame time, then run every pose driver, then every constraint (so a
// constraint always bends the pose of this frame). Within a list, the order
// is the order of enabling. Only listed components cost anything. Made on
// first use through World::Service and ended with the World.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/hole_list.h"

namespace eng {

class World;
class Animator;
class HumanoidPose;
class TwoBoneIKConstraint;

class AnimationWorld {
 public:
  // The module of `world`, hooked into its frame on first use.
  static AnimationWorld& Of(World& world);

  void Add(Animator& a) { HoleListInsert(animators_, &a); }
  void Remove(Animator& a) { HoleListErase(animators_, &a, stepping_); }
  void Add(HumanoidPose& p) { HoleListInsert(poses_, &p); }
  void Remove(HumanoidPose& p) { HoleListErase(poses_, &p, stepping_); }
  void Add(TwoBoneIKConstraint& c) { HoleListInsert(constraints_, &c); }
  void Remove(TwoBoneIKConstraint& c) { HoleListErase(constraints_, &c, stepping_); }

  // One frame of `scaledDeltaTime` seconds (0 while paused).
  void Step(float scaledDeltaTime);

  size_t animatorCount() const { return animators_.size(); }
  size_t poseCount() const { return poses_.size(); }
  size_t constraintCount() const { return constraints_.size(); }

 private:
  World* world_ = nullptr;
  uint64_t hook_ = 0;
  bool stepping_ = false;
  std::vector<Animator*> animators_;
  std::vector<HumanoidPose*> poses_;
  std::vector<TwoBoneIKConstraint*> constraints_;
};

}  // namespace eng
