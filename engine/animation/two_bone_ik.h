#pragma once
// TwoBoneIKConstraint: bends a chain of three bones (root, mid, tip — upper
// arm, forearm, hand) so the tip reaches `target`, the elbow bending towards
// `hint`. It runs after the pose drivers each frame, and `weight` blends from
// the animated pose (0) to the solved one (1).
//
// The solve is analytic (law of cosines). A target out of reach gets the
// chain straight towards it; zero-length bones and a target on the root leave
// what cannot be solved as it was, never NaN. A chain no pose driver re-poses
// is still blended from its own last animated pose, so a weight going back to
// 0 puts it back where it was.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"

namespace eng {

template <class T>
class Fields;
class Transform;

class TwoBoneIKConstraint final : public Component {
  ENG_COMPONENT(TwoBoneIKConstraint)

 public:
  static void Reflect(Fields<TwoBoneIKConstraint>& f);

  Ref<Transform> root, mid, tip;  // the chain, parent to child
  Ref<Transform> target;          // where the tip should be
  Ref<Transform> hint;            // the elbow bends towards it; optional

  float weight() const { return weight_; }
  void SetWeight(float w);  // clamped to 0..1

  // Bends the chain now; the animation module calls it once per frame.
  void Solve();

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Rotations this constraint wrote last, and the animated ones it blended
  // from: a bone still holding what was written was not re-posed since.
  struct BoneMemory {
    Quat written, animated;
  };
  Quat Animated(Transform& bone, BoneMemory& memory) const;
  bool CheckChain(Transform* r, Transform* m, Transform* t);

  float weight_ = 1;
  bool wrote_ = false;
  bool reported_ = false;  // a broken chain is logged once
  BoneMemory rootMemory_, midMemory_;
};

}  // namespace eng
