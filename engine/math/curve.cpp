/*
 * Evaluates a keyed float curve. Both constructors and AddKey leave keys_ sorted by time, which
 * the binary searches rely on. Evaluate deals with the empty curve and the two ends first, so the
 * spline part has a key on either side of t.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys written at the same time keep their order (a jump).
  std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

int AnimationCurve::AddKey(Keyframe key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
  at = keys_.insert(at, key);
  return static_cast<int>(at - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;

  // Upper bound skips keys at exactly t, so at an inner jump the left key is the last one written
  // for that time.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{t, 0, 0, 0}, EarlierThan);
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  // An infinite tangent means "hold, then jump" rather than a spline.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

  float s = (t - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  // Hermite weights: s = 0 gives k0.value and s = 1 gives k1.value. Tangents are per time unit,
  // hence the factor dt. Keys (0, 0) and (2, 4) with slope 2 give 0.5 + 2 - 0.5 = 2 at t = 1.
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{Keyframe{t0, v1, 0, 0}};
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::Constant(float value) {
  // One key is enough, as the end checks in Evaluate return its value on both sides.
  return AnimationCurve{Keyframe{0, value, 0, 0}};
}

}  // namespace eng
