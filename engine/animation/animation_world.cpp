#include "engine/animation/animation_world.h"

#include "engine/animation/animator.h"
#include "engine/animation/humanoid_pose.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/core/world_api.h"

namespace eng {

AnimationWorld& AnimationWorld::Of(World& world) {
  AnimationWorld& aw = world.Service<AnimationWorld>();
  if (!aw.world_) {
    aw.world_ = &world;
    // The World drops its hooks before its services, so the capture never
    // outlives the module.
    aw.hook_ = world.AddFrameHook(FrameStage::Animate,
                                  [&aw] { aw.Step(aw.world_->time().deltaTime); });
  }
  return aw;
}

void AnimationWorld::Step(float scaledDeltaTime) {
  stepping_ = true;
  // Indexed loops over the sizes at the start: an entry added meanwhile
  // waits for the next frame and cannot move the array under the loop.
  for (size_t i = 0, n = animators_.size(); i < n; ++i)
    if (Animator* a = animators_[i]) a->Advance(scaledDeltaTime);
  for (size_t i = 0, n = poses_.size(); i < n; ++i)
    if (HumanoidPose* p = poses_[i]) p->Pose();
  for (size_t i = 0, n = constraints_.size(); i < n; ++i)
    if (TwoBoneIKConstraint* c = constraints_[i]) c->Solve();
  stepping_ = false;
  std::erase(animators_, nullptr);
  std::erase(poses_, nullptr);
  std::erase(constraints_, nullptr);
}

}  // namespace eng
