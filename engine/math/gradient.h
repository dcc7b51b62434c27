#pragma once
// A colour over 0..1, for particle colour over lifetime and UI tints. Colour
// and alpha have separate key lists, each sorted by time and evaluated on its
// own; outside the keys the nearest end key holds. A new gradient is white.
#include <vector>

#include "engine/math/color.h"

namespace eng {

struct GradientColorKey {
  Color color;  // only r, g, b are used
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode {
  Blend,  // linear blend between neighbouring keys
  Fixed,  // each key's value holds from the previous key up to its own time
};

class Gradient {
 public:
  Gradient();

  Color Evaluate(float t) const;

  // Replaces both key lists (sorted here). An empty list reads as white, or
  // as alpha 1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  GradientMode mode = GradientMode::Blend;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace eng
