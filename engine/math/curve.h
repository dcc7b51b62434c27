#pragma once
// A float over time, for easing, falloff and animated properties. Keys are
// kept sorted by time; between two keys the value follows a cubic Hermite
// spline through their values with the out tangent of the left key and the in
// tangent of the right one. Outside the keys the nearest end value holds.
#include <initializer_list>
#include <vector>

namespace eng {

struct Keyframe {
  float time = 0;        // seconds, or any unit the owner chooses
  float value = 0;
  float inTangent = 0;   // slope (value per time unit) arriving at the key
  float outTangent = 0;  // slope leaving the key; infinite makes a step
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // 0 without keys, the key's value with one key.
  float Evaluate(float t) const;

  // Inserts in time order; a key at the same time as an existing one goes
  // after it. Returns its index.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  void Clear() { keys_.clear(); }

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  // A straight line from (t0, v0) to (t1, v1); one key when t0 == t1.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // The same value at every time.
  static AnimationCurve Constant(float value);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace eng
