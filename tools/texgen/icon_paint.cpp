/*
 * Paints an icon by measuring, at each pixel, the signed distance to the shapes and turning it
 * into soft coverage. The nearest distance over all shapes decides the outline and transparency,
 * while the colours are blended in list order. The result goes out as a PNG.
 */
#include "icon_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace texgen {
namespace {

constexpr float kRim = 3.5f;  // pixels of dark outline around the shapes

// Signed distance from a pixel to the shape's edge: negative inside.
float Distance(const Shape& s, float x, float y) {
  const float dx = x - s.cx, dy = y - s.cy;
  // A ring ignores hy, r and angle. With hx 40 and ring 6 its edges lie at radii 37 and 43.
  if (s.ring > 0) return std::fabs(std::hypot(dx, dy) - s.hx) - s.ring * 0.5f;
  const float a = s.angle * 3.14159265f / 180.0f;
  // Image rows run down, so "up" is -y.
  const float lx = dx * std::cos(a) - dy * std::sin(a);
  const float ly = dx * std::sin(a) + dy * std::cos(a);
  // Measures to a box shrunk by r, then takes r off again, which rounds the corners; r must not
  // exceed either half size. With hx 20 and r 4, a point 23 right of the centre gives 7 - 4 = 3.
  const float qx = std::fabs(lx) - (s.hx - s.r), qy = std::fabs(ly) - (s.hy - s.r);
  const float outside = std::hypot(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f));
  return outside + std::fmin(std::fmax(qx, qy), 0.0f) - s.r;
}

}  // namespace

bool WriteIcon(const std::filesystem::path& path, const std::vector<Shape>& shapes) {
  std::vector<uint8_t> img(kIcon * kIcon * 4);
  const Colour rim{0.07f, 0.07f, 0.08f};
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // With no shapes this stays huge and the picture is fully clear.
      float nearest = 1e9f;
      Colour fill{0, 0, 0};
      float fillCover = 0;
      // Later shapes lie on top of earlier ones.
      for (const Shape& s : shapes) {
        const float d = Distance(s, px, py);
        nearest = std::fmin(nearest, d);
        // An edge through the pixel's centre (d = 0) covers half of it.
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover > 0) {
          fill = {fill.r + (s.colour.r - fill.r) * cover, fill.g + (s.colour.g - fill.g) * cover,
                  fill.b + (s.colour.b - fill.b) * cover};
          fillCover = std::fmax(fillCover, cover);
        }
      }
      // Opaque up to 3 pixels out, half at 3.5, clear from 4. Using the nearest shape means
      // touching shapes get no outline between them. Clear pixels keep the rim colour, so smooth
      // scaling does not bring in another one.
      const float alpha = std::clamp(kRim + 0.5f - nearest, 0.0f, 1.0f);
      const Colour c{rim.r + (fill.r - rim.r) * fillCover, rim.g + (fill.g - rim.g) * fillCover,
                     rim.b + (fill.b - rim.b) * fillCover};
      const size_t i = (static_cast<size_t>(y) * kIcon + static_cast<size_t>(x)) * 4;
      // Colours must lie in 0..1, as nothing clamps them before the narrowing to a byte.
      img[i] = static_cast<uint8_t>(std::lround(c.r * 255));
      img[i + 1] = static_cast<uint8_t>(std::lround(c.g * 255));
      img[i + 2] = static_cast<uint8_t>(std::lround(c.b * 255));
      img[i + 3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  return stbi_write_png(path.string().c_str(), kIcon, kIcon, 4, img.data(), kIcon * 4) != 0;
}

}  // namespace texgen
