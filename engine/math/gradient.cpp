/*
 * Samples colour and alpha separately: Locate finds the key at or after t, and Evaluate blends
 * from the key before it. SetKeys sorts both lists because Locate searches them by halving. A
 * factor of 1 means the located key is used alone.
 */
#include "engine/math/gradient.h"

#include <algorithm>
#include <utility>

#include "engine/math/mathf.h"

namespace eng {

namespace {

// Index of the first key at or after t and the blend factor from the key
// before it; keys are sorted and not empty.
template <typename Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float t) {
  auto it = std::lower_bound(keys.begin(), keys.end(), t,
                             [](const Key& k, float time) { return k.time < time; });
  size_t i = static_cast<size_t>(it - keys.begin());
  // The factor 1 keeps Evaluate from reading key i - 1 when i is 0; past the end, the index falls
  // back to the last key.
  if (i == 0 || i == keys.size()) return {std::min(i, keys.size() - 1), 1.0f};
  // Keys at 0 and 0.5 with t = 0.25 give index 1 and factor 0.5.
  return {i, InverseLerp(keys[i - 1].time, keys[i].time, t)};
}

template <typename Key>
void SortByTime(std::vector<Key>& keys) {
  // Stable, so two keys at one time keep their order and form a hard edge.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white(), 0.0f}, {Color::white(), 1.0f}},
      alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float t) const {
  Color out = Color::white();
  if (!colorKeys_.empty()) {
    auto [i, f] = Locate(colorKeys_, t);
    Color c = colorKeys_[i].color;
    if (mode == GradientMode::Blend && f < 1.0f) c = Lerp(colorKeys_[i - 1].color, c, f);
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
  }
  if (!alphaKeys_.empty()) {
    auto [i, f] = Locate(alphaKeys_, t);
    float a = alphaKeys_[i].alpha;
    if (mode == GradientMode::Blend && f < 1.0f) a = Lerp(alphaKeys_[i - 1].alpha, a, f);
    out.a = a;
  }
  return out;
}

}  // namespace eng
