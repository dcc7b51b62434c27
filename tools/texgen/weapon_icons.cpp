#include "weapon_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

constexpr int kIcon = 128;
constexpr float kRim = 3.5f;  // pixels of dark outline around the shapes

struct Colour {
  float r, g, b;
};

// A rounded box centred at (cx, cy), half sizes (hx, hy), corner radius r,
// turned by `angle` degrees (positive turns the right end up).
struct Shape {
  float cx, cy, hx, hy, r, angle;
  Colour colour;
};

// Signed distance from a pixel to the shape's edge: negative inside.
float Distance(const Shape& s, float x, float y) {
  const float a = s.angle * 3.14159265f / 180.0f;
  const float dx = x - s.cx, dy = y - s.cy;
  // Image rows run down, so "up" is -y.
  const float lx = dx * std::cos(a) - dy * std::sin(a);
  const float ly = dx * std::sin(a) + dy * std::cos(a);
  const float qx = std::fabs(lx) - (s.hx - s.r), qy = std::fabs(ly) - (s.hy - s.r);
  const float outside = std::hypot(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f));
  return outside + std::fmin(std::fmax(qx, qy), 0.0f) - s.r;
}

bool WriteIcon(const std::filesystem::path& path, const std::vector<Shape>& shapes) {
  std::vector<uint8_t> img(kIcon * kIcon * 4);
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      float nearest = 1e9f;
      Colour fill{0, 0, 0};
      float fillCover = 0;
      // Later shapes lie on top of earlier ones.
      for (const Shape& s : shapes) {
        const float d = Distance(s, px, py);
        nearest = std::fmin(nearest, d);
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover > 0) {
          fill = {fill.r + (s.colour.r - fill.r) * cover, fill.g + (s.colour.g - fill.g) * cover,
                  fill.b + (s.colour.b - fill.b) * cover};
          fillCover = std::fmax(fillCover, cover);
        }
      }
      const float alpha = std::clamp(kRim + 0.5f - nearest, 0.0f, 1.0f);
      const Colour rim{0.07f, 0.07f, 0.08f};
      const Colour c{rim.r + (fill.r - rim.r) * fillCover, rim.g + (fill.g - rim.g) * fillCover,
                     rim.b + (fill.b - rim.b) * fillCover};
      const size_t i = (static_cast<size_t>(y) * kIcon + static_cast<size_t>(x)) * 4;
      img[i] = static_cast<uint8_t>(std::lround(c.r * 255));
      img[i + 1] = static_cast<uint8_t>(std::lround(c.g * 255));
      img[i + 2] = static_cast<uint8_t>(std::lround(c.b * 255));
      img[i + 3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  return stbi_write_png(path.string().c_str(), kIcon, kIcon, 4, img.data(), kIcon * 4) != 0;
}

constexpr Colour kSteel{0.62f, 0.66f, 0.70f};
constexpr Colour kDark{0.30f, 0.32f, 0.36f};
constexpr Colour kWood{0.62f, 0.40f, 0.20f};
constexpr Colour kRed{0.85f, 0.20f, 0.16f};
constexpr Colour kFlame{1.00f, 0.62f, 0.10f};
constexpr Colour kFlameCore{1.00f, 0.90f, 0.40f};
constexpr Colour kOlive{0.42f, 0.50f, 0.24f};
constexpr Colour kCyan{0.20f, 0.78f, 0.88f};
constexpr Colour kGlow{0.75f, 0.97f, 1.00f};

}  // namespace

bool WriteWeaponIcons(const std::filesystem::path& dir) {
  struct Icon {
    const char* name;
    std::vector<Shape> shapes;
  };
  const Icon icons[] = {
      {"Pistol",
       {{48, 72, 11, 22, 4, -12, kDark},     // grip
        {62, 74, 9, 6, 3, 0, kDark},         // trigger guard
        {64, 50, 40, 10, 3, 0, kSteel},      // slide
        {100, 50, 4, 5, 1, 0, kDark}}},      // muzzle
      {"Shotgun",
       {{28, 70, 22, 9, 4, -18, kWood},      // stock
        {74, 56, 46, 4, 2, 0, kSteel},       // barrel
        {74, 66, 16, 5, 2, 0, kWood},        // pump
        {48, 63, 8, 7, 2, 0, kDark}}},       // receiver
      {"Flamer",
       {{34, 66, 20, 17, 14, 0, kRed},       // tank
        {34, 52, 12, 4, 2, 0, kDark},        // tank strap
        {72, 62, 24, 4, 2, 0, kSteel},       // nozzle pipe
        {104, 60, 12, 9, 8, 8, kFlame},      // flame
        {106, 60, 6, 4, 3, 8, kFlameCore}}},
      {"Launcher",
       {{58, 76, 6, 14, 3, -10, kDark},      // grip
        {62, 56, 52, 12, 6, 0, kOlive},      // tube
        {112, 56, 4, 14, 2, 0, kDark},       // muzzle ring
        {14, 56, 4, 13, 2, 0, kDark},        // rear ring
        {62, 40, 8, 4, 1, 0, kDark}}},       // sight
      {"Blaster",
       {{44, 76, 9, 16, 4, -12, kDark},      // grip
        {58, 56, 36, 12, 8, 0, kCyan},       // body
        {98, 56, 4, 10, 2, 0, kSteel},       // coils
        {108, 56, 4, 8, 2, 0, kSteel},
        {117, 56, 4, 6, 2, 0, kGlow},        // emitter
        {58, 56, 22, 3, 2, 0, kGlow}}},      // charge line
  };
  for (const Icon& icon : icons)
    if (!WriteIcon(dir / (std::string(icon.name) + ".png"), icon.shapes)) return false;
  return true;
}
