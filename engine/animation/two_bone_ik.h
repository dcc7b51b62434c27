#pragma once
// TwoBoneIKConstraint: bends a chain of three bones (root, mid, tip — upper
// arm, forearm, hand) so the tip reaches `target`, the elbow bending towards
// `hint`. It runs after the pose drivers each frame, and `weight` blends from
// the animated pose (0) to the solved one (1).
#include "engine/core/component.h"
#include "engine/core/ref.h"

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

 private:
  float weight_ = 1;
};

}  // namespace eng
