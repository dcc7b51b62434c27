/*
 * Holds RGBA8 images in CPU memory and makes them from files, encoded bytes, a solid colour or a
 * checker pattern. Both loaders ask stb_image for four channels and pass the result to
 * FromDecoded, or go to FallbackFor on failure, so callers get a texture either way. Changes are
 * announced through the version, which comes from one counter shared by all textures. SetPixels
 * and SetPixel renew it themselves, while code writing through mutablePixels() must call
 * MarkChanged when it is done.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

// Static so that another module embedding stb_image cannot clash with us.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace eng {
namespace {

// No two calls return the same number, even from different threads, so a new texture at the
// address of a freed one still differs in version. Counting starts at 1; 0 is never handed out.
uint64_t NextTextureVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// Rounds to the nearest byte after clamping: 0.5 becomes 127.5 and then 128, and 1.7 becomes 255.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

std::shared_ptr<Texture> FallbackFor(const std::string& name) {
  auto tex = MakeCheckerTexture(name);
  tex->isFallback = true;
  tex->pointFilter = true;
  return tex;
}

// Takes over `data`: the pixels are copied and the stb buffer freed, so the caller must not touch
// it afterwards. Starting at 0x0 avoids filling a buffer that SetPixels would replace at once.
std::shared_ptr<Texture> FromDecoded(const std::string& name, stbi_uc* data, int w, int h) {
  auto tex = std::make_shared<Texture>(name, 0, 0);
  tex->SetPixels(w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4));
  stbi_image_free(data);
  return tex;
}

}  // namespace

// pixels_ is sized from the clamped members, not the parameters, which works because width_ and
// height_ are declared before it. A negative size gives an empty image.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0),
      version_(NextTextureVersion()) {}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_ = std::move(rgba);
  // Short input is padded with transparent black and long input cut, so the buffer matches the
  // size that SetPixel and GetPixel rely on for their indexing.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
  MarkChanged();
}

// Points outside the image are ignored and leave the version alone. Each accepted pixel takes a
// new version, so for bulk edits use mutablePixels() and a single MarkChanged.
void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // With a width of 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
  MarkChanged();
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::MarkChanged() { version_ = NextTextureVersion(); }

std::shared_ptr<Texture> LoadTexture(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand grey or RGB images to RGBA; `channels` receives the file's own
  // count, which is not needed here.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("Texture \"" + path + "\" could not be loaded: " + stbi_failure_reason() +
               "; drawing a checker instead");
    return FallbackFor(path);
  }
  return FromDecoded(path, data, w, h);
}

std::shared_ptr<Texture> LoadTextureFromMemory(const std::string& name, const uint8_t* data,
                                               size_t size) {
  int w = 0, h = 0, channels = 0;
  // stb takes the length as an int, so larger sizes are refused before the cast could change them.
  stbi_uc* pixels = data && size > 0 && size < 0x7fffffff
                        ? stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4)
                        : nullptr;
  if (!pixels) {
    Log::Error("Texture \"" + name + "\" could not be decoded: " +
               (data ? stbi_failure_reason() : "no data") + "; drawing a checker instead");
    return FallbackFor(name);
  }
  return FromDecoded(name, pixels, w, h);
}

std::shared_ptr<Texture> MakeSolidTexture(const std::string& name, Color color, int width,
                                          int height) {
  auto tex = std::make_shared<Texture>(name, std::max(width, 1), std::max(height, 1));
  const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  auto& px = tex->mutablePixels();
  for (size_t i = 0; i < px.size(); ++i) px[i] = rgba[i % 4];
  tex->MarkChanged();
  return tex;
}

std::shared_ptr<Texture> MakeCheckerTexture(const std::string& name, Color a, Color b, int size,
                                            int cell) {
  size = std::max(size, 1);
  // At least 1, because the loop below divides by it.
  cell = std::max(cell, 1);
  auto tex = std::make_shared<Texture>(name, size, size);
  const uint8_t ca[4] = {ToByte(a.r), ToByte(a.g), ToByte(a.b), ToByte(a.a)};
  const uint8_t cb[4] = {ToByte(b.r), ToByte(b.g), ToByte(b.b), ToByte(b.a)};
  auto& px = tex->mutablePixels();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The parity of column plus row picks the colour. With cells of 8, pixel (9, 3) gives 1 + 0,
      // odd, so b; pixel (9, 9) gives 1 + 1, even, so a.
      const uint8_t* c = ((x / cell + y / cell) % 2 == 0) ? ca : cb;
      std::copy(c, c + 4, &px[(static_cast<size_t>(y) * size + x) * 4]);
    }
  }
  tex->MarkChanged();
  return tex;
}

}  // namespace eng
