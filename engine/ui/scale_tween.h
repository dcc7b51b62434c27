#pragma once
// ScaleTween: eases the entity's local scale between two values. It plays
// forward (from -> to) or in reverse (to -> from) and stops at the end it
// heads for. Playing always continues from where the tween stands now, so a
// reverse half-way through goes back smoothly; ResetToBeginning jumps to the
// start of the current direction first.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace eng {

template <class T>
class Fields;

class ScaleTween final : public Component {
  ENG_COMPONENT(ScaleTween)

 public:
  static void Reflect(Fields<ScaleTween>& f);

  Vec3 from{1, 1, 1};
  Vec3 to{1, 1, 1};
  float duration = 1;  // seconds for the whole way; 0 or less jumps at once
  // Menus animate while the game is paused (time scale 0), so the default
  // follows real time.
  bool ignoreTimeScale = true;

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void ResetToBeginning();
  // Puts the scale at a point of the way, 0 (from) .. 1 (to).
  void Sample(float factor);

  float factor() const { return factor_; }
  bool isPlaying() const { return playing_; }
  bool forward() const { return direction_ > 0; }

  void Update() override;

 private:
  void Play(bool forward);
  float factor_ = 0;
  float direction_ = 1;
  bool playing_ = false;
};

}  // namespace eng
