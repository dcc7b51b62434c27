// texgen: writes the biome textures (a ground and a block-face texture per
// biome) into the generated resource folder at build time. Each biome has its
// own palette and pattern so the biomes read apart at a glance.
//
//   zs_texgen OUT_DIR RESOURCES_DIR → OUT_DIR/Textures/Biomes/<Biome>Ground.png, <Biome>Face.png,
//                         OUT_DIR/Textures/Spark.png,
//                         OUT_DIR/Textures/UI/JoystickRing.png, JoystickKnob.png, Star.png,
//                         OUT_DIR/Textures/UI/Weapons/<Weapon>.png,
//                         OUT_DIR/Textures/UI/Store/<Item>.png (the pets drawn from
//                         their templates in RESOURCES_DIR),
//                         OUT_DIR/Textures/UI/Guide/{Hand,Arrow,Lock}.png
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "guide_icons.h"
#include "pet_icons.h"
#include "store_icons.h"
#include "weapon_icons.h"

namespace {

constexpr int kSize = 128;

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Hash-based value noise, tiling over the texture.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float Noise(float x, float y, int period, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto at = [&](int ix, int iy) {
    return Hash(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
  };
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

float Fbm(int px, int py, uint32_t seed) {
  float v = 0, amp = 0.5f;
  int period = 4;
  for (int o = 0; o < 4; ++o) {
    float scale = static_cast<float>(period) / kSize;
    v += amp * Noise(px * scale, py * scale, period, seed + static_cast<uint32_t>(o) * 17u);
    amp *= 0.5f;
    period *= 2;
  }
  return v;
}

struct Biome {
  const char* name;
  Rgb groundDark, groundLight;
  Rgb faceDark, faceLight;
  uint32_t seed;
};

bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& rgb) {
  return stbi_write_png(path.string().c_str(), kSize, kSize, 3, rgb.data(), kSize * 3) != 0;
}

void Put(std::vector<uint8_t>& img, int x, int y, Rgb c) {
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::fmin(1.f, std::fmax(0.f, v)) * 255)); };
  size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 3;
  img[i] = q(c.r);
  img[i + 1] = q(c.g);
  img[i + 2] = q(c.b);
}

std::vector<uint8_t> Ground(const Biome& b) {
  std::vector<uint8_t> img(kSize * kSize * 3);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) Put(img, x, y, Mix(b.groundDark, b.groundLight, Fbm(x, y, b.seed)));
  return img;
}

// Block faces: rows of bricks with mortar, tinted by noise.
std::vector<uint8_t> Face(const Biome& b) {
  std::vector<uint8_t> img(kSize * kSize * 3);
  const int brickH = 16, brickW = 32;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int row = y / brickH;
      int xs = (x + (row % 2) * brickW / 2) % kSize;
      bool mortar = (y % brickH) < 2 || (xs % brickW) < 2;
      float n = Fbm(x, y, b.seed + 99u);
      Rgb c = mortar ? Mix(b.faceDark, Rgb{0, 0, 0}, 0.35f) : Mix(b.faceDark, b.faceLight, n);
      Put(img, x, y, c);
    }
  return img;
}

// A soft round dot for sparks and smoke: white, alpha falling off to the rim.
bool WriteSpark(const std::filesystem::path& path) {
  constexpr int kDot = 32;
  std::vector<uint8_t> img(kDot * kDot * 4);
  for (int y = 0; y < kDot; ++y)
    for (int x = 0; x < kDot; ++x) {
      float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
      float a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      size_t i = (static_cast<size_t>(y) * kDot + x) * 4;
      img[i] = img[i + 1] = img[i + 2] = 255;
      img[i + 3] = static_cast<uint8_t>(std::lround(std::pow(a, 0.7f) * 255));
    }
  return stbi_write_png(path.string().c_str(), kDot, kDot, 4, img.data(), kDot * 4) != 0;
}

// The on-screen joystick: a ring with a soft rim, and a solid knob. White,
// so the widgets tint them.
bool WriteJoystick(const std::filesystem::path& dir) {
  constexpr int kDisc = 128;
  std::vector<uint8_t> ring(kDisc * kDisc * 4), knob(kDisc * kDisc * 4);
  for (int y = 0; y < kDisc; ++y)
    for (int x = 0; x < kDisc; ++x) {
      float dx = (x + 0.5f) / kDisc * 2 - 1, dy = (y + 0.5f) / kDisc * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      // The ring: a band 0.84..0.96 of the radius, faint inside.
      float band = std::fmax(0.0f, 1.0f - std::fabs(r - 0.9f) / 0.06f);
      float inside = r < 0.9f ? 0.18f : 0.0f;
      float ringA = std::fmin(1.0f, band + inside);
      float knobA = std::fmin(1.0f, std::fmax(0.0f, (0.96f - r) / 0.04f));
      size_t i = (static_cast<size_t>(y) * kDisc + x) * 4;
      ring[i] = ring[i + 1] = ring[i + 2] = knob[i] = knob[i + 1] = knob[i + 2] = 255;
      ring[i + 3] = static_cast<uint8_t>(std::lround(ringA * 255));
      knob[i + 3] = static_cast<uint8_t>(std::lround(knobA * 255));
    }
  return stbi_write_png((dir / "JoystickRing.png").string().c_str(), kDisc, kDisc, 4, ring.data(),
                        kDisc * 4) != 0 &&
         stbi_write_png((dir / "JoystickKnob.png").string().c_str(), kDisc, kDisc, 4, knob.data(),
                        kDisc * 4) != 0;
}

// A five-pointed star for the victory summary: white, so the widget tints
// it; the edge is softened over about one texel.
bool WriteStar(const std::filesystem::path& path) {
  constexpr int kStar = 128;
  constexpr float kPi = 3.14159265f;
  constexpr float kOuter = 0.95f, kInner = 0.40f;
  std::vector<uint8_t> img(kStar * kStar * 4);
  for (int y = 0; y < kStar; ++y)
    for (int x = 0; x < kStar; ++x) {
      // Image rows run downwards; the star points up.
      float dx = (x + 0.5f) / kStar * 2 - 1, dy = 1 - (y + 0.5f) / kStar * 2;
      float r = std::sqrt(dx * dx + dy * dy);
      // Angle from straight up, folded into one half point (0..36 degrees).
      float a = std::atan2(dx, dy);
      float sector = 2 * kPi / 5;
      float t = std::fabs(std::fmod(a + 10 * kPi + sector / 2, sector) - sector / 2);
      // The edge between an outer tip (t = 0) and an inner corner (t = 36 deg)
      // is a straight line; its radius along this angle:
      float half = sector / 2;
      float tipX = 0, tipY = kOuter;
      float inX = kInner * std::sin(half), inY = kInner * std::cos(half);
      float ux = std::sin(t), uy = std::cos(t);
      // Where the ray (ux, uy) meets the segment tip..inner corner.
      float ex = inX - tipX, ey = inY - tipY;
      float denom = ux * ey - uy * ex;
      float edge = denom != 0 ? (tipX * ey - tipY * ex) / denom : kOuter;
      float alpha = std::fmin(1.0f, std::fmax(0.0f, (edge - r) * kStar / 2 + 0.5f));
      size_t i = (static_cast<size_t>(y) * kStar + x) * 4;
      img[i] = img[i + 1] = img[i + 2] = 255;
      img[i + 3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  return stbi_write_png(path.string().c_str(), kStar, kStar, 4, img.data(), kStar * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zs_texgen OUT_DIR RESOURCES_DIR\n");
    return 2;
  }
  const Biome biomes[] = {
      {"Meadow", {0.20f, 0.45f, 0.16f}, {0.42f, 0.70f, 0.28f}, {0.45f, 0.36f, 0.28f}, {0.62f, 0.52f, 0.40f}, 11u},
      {"Desert", {0.76f, 0.60f, 0.34f}, {0.93f, 0.82f, 0.55f}, {0.70f, 0.45f, 0.25f}, {0.86f, 0.62f, 0.38f}, 23u},
      // Trodden snow, blue-grey: pure white under the light washes out the
      // character's pale head and the blast ring.
      {"Snow", {0.44f, 0.52f, 0.63f}, {0.58f, 0.65f, 0.75f}, {0.30f, 0.38f, 0.50f}, {0.44f, 0.53f, 0.65f}, 37u},
      {"Lava", {0.16f, 0.10f, 0.09f}, {0.36f, 0.18f, 0.12f}, {0.55f, 0.12f, 0.05f}, {0.95f, 0.42f, 0.08f}, 41u},
  };
  std::filesystem::path dir = std::filesystem::path(argv[1]) / "Textures" / "Biomes";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "zs_texgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  for (const Biome& b : biomes) {
    if (!Write(dir / (std::string(b.name) + "Ground.png"), Ground(b)) ||
        !Write(dir / (std::string(b.name) + "Face.png"), Face(b))) {
      std::fprintf(stderr, "zs_texgen: cannot write the %s textures into %s\n", b.name, dir.string().c_str());
      return 1;
    }
  }
  if (!WriteSpark(std::filesystem::path(argv[1]) / "Textures" / "Spark.png")) {
    std::fprintf(stderr, "zs_texgen: cannot write the spark texture\n");
    return 1;
  }
  const std::filesystem::path ui = std::filesystem::path(argv[1]) / "Textures" / "UI";
  std::filesystem::create_directories(ui, ec);
  if (ec || !WriteJoystick(ui)) {
    std::fprintf(stderr, "zs_texgen: cannot write the joystick textures into %s\n", ui.string().c_str());
    return 1;
  }
  if (!WriteStar(ui / "Star.png")) {
    std::fprintf(stderr, "zs_texgen: cannot write the star texture into %s\n", ui.string().c_str());
    return 1;
  }
  const std::filesystem::path icons = ui / "Weapons";
  std::filesystem::create_directories(icons, ec);
  if (ec || !WriteWeaponIcons(icons)) {
    std::fprintf(stderr, "zs_texgen: cannot write the weapon icons into %s\n", icons.string().c_str());
    return 1;
  }
  const std::filesystem::path store = ui / "Store";
  std::filesystem::create_directories(store, ec);
  if (ec || !WriteStoreIcons(store)) {
    std::fprintf(stderr, "zs_texgen: cannot write the store icons into %s\n", store.string().c_str());
    return 1;
  }
  std::string error;
  if (!WritePetIcons(argv[2], 5, store, error)) {
    std::fprintf(stderr, "zs_texgen: the pet icons: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path guide = ui / "Guide";
  std::filesystem::create_directories(guide, ec);
  if (ec || !WriteGuideIcons(guide)) {
    std::fprintf(stderr, "zs_texgen: cannot write the guide icons into %s\n", guide.string().c_str());
    return 1;
  }
  return 0;
}
