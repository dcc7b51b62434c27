/*
 * Converts float colours to bytes, blends them, and moves between RGB and hue, saturation and
 * value. ToColor32 and Lerp clamp through Clamp01, while LerpUnclamped and the HSV pair let values
 * above 1 pass through.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace eng {

namespace {

uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::lround(Clamp01(channel) * 255.0f));
}

}  // namespace

Color32 ToColor32(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Hsv RgbToHsv(Color c) {
  float maxC = std::max({c.r, c.g, c.b});
  float minC = std::min({c.r, c.g, c.b});
  float delta = maxC - minC;
  Hsv out;
  out.v = maxC;
  out.s = maxC > 0.0f ? delta / maxC : 0.0f;
  // Greys have no hue, so h stays 0 and the divisions by delta are skipped.
  if (delta <= 0.0f) return out;
  float h;
  if (maxC == c.r) {
    h = (c.g - c.b) / delta;
  } else if (maxC == c.g) {
    h = 2.0f + (c.b - c.r) / delta;
  } else {
    h = 4.0f + (c.r - c.g) / delta;
  }
  h /= 6.0f;
  // Red with more blue than green lands below 0: (1, 0, 0.5) gives -0.083, which wraps to 0.917.
  if (h < 0.0f) h += 1.0f;
  out.h = h;
  return out;
}

Color HsvToRgb(Hsv hsv, float alpha) {
  float h = Repeat(hsv.h, 1.0f) * 6.0f;
  // Repeat may return 1 itself, and sector 6 would fall into the default case and turn red into
  // magenta.
  if (h >= 6.0f) h = 0.0f;
  int sector = static_cast<int>(h);
  float f = h - static_cast<float>(sector);
  float v = hsv.v;
  float p = v * (1.0f - hsv.s);
  float q = v * (1.0f - hsv.s * f);
  float t = v * (1.0f - hsv.s * (1.0f - f));
  switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

}  // namespace eng
