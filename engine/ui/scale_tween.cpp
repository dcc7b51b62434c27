/*
 * Moves a local scale along the line between two values. factor_ holds the progress and outlives
 * each run, so Play changes only the direction and Update steps on from there through Sample,
 * which writes the scale.
 */
#include "engine/ui/scale_tween.h"

#include <algorithm>

#include "engine/assets/component_registry.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"

namespace eng {

void ScaleTween::Reflect(Fields<ScaleTween>& f) {
  f.Field("from", &ScaleTween::from)
      .Field("to", &ScaleTween::to)
      .Field("duration", &ScaleTween::duration)
      .Field("ignoreTimeScale", &ScaleTween::ignoreTimeScale);
}

void ScaleTween::Play(bool forward) {
  direction_ = forward ? 1.0f : -1.0f;
  playing_ = true;
  if (duration <= 0) {
    Sample(forward ? 1.0f : 0.0f);
    playing_ = false;
  }
}

// Leaves playing_ alone, so a running tween carries on from the start.
void ScaleTween::ResetToBeginning() { Sample(direction_ > 0 ? 0.0f : 1.0f); }

void ScaleTween::Sample(float factor) {
  factor_ = std::clamp(factor, 0.0f, 1.0f);
  transform().SetLocalScale(from + (to - from) * factor_);
}

void ScaleTween::Update() {
  if (!playing_) return;
  const Time& t = world().time();
  const float dt = ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
  // The duration may have changed since Play, and the division below needs it above 0.
  if (duration <= 0) {
    Sample(direction_ > 0 ? 1.0f : 0.0f);
    playing_ = false;
    return;
  }
  Sample(factor_ + direction_ * dt / duration);
  // Sample clamps, so the ends are met exactly.
  if ((direction_ > 0 && factor_ >= 1) || (direction_ < 0 && factor_ <= 0)) playing_ = false;
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::ScaleTween)
