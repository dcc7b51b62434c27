#pragma once
// RGBA8 images kept on the CPU. The GL backend uploads a texture the first time
// it is drawn and again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace eng {

class Texture {
 public:
  Texture(std::string name, int width, int height);  // filled with transparent black

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Rows top-down, 4 bytes per pixel (r, g, b, a).
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint64_t version() const { return version_; }

  // Replaces size and contents; `rgba` must hold width * height * 4 bytes.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  void SetPixel(int x, int y, Color color);  // y counts from the top row
  Color GetPixel(int x, int y) const;
  // Call after writing through mutablePixels().
  void MarkChanged();
  std::vector<uint8_t>& mutablePixels() { return pixels_; }

  // Sampling: nearest for pixel art, bilinear with mipmaps otherwise.
  bool pointFilter = false;
  // Repeat outside 0..1 (true) or clamp to the edge (false).
  bool repeat = true;
  // True for the checker that stands in for an image that failed to load.
  bool isFallback = false;

 private:
  std::string name_;
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_;
};

// Loads a PNG/JPEG/TGA/BMP file. On failure logs an error naming the file and
// returns a magenta/black checker named after it, so the mistake is visible
// but nothing crashes. Never returns null.
std::shared_ptr<Texture> LoadTexture(const std::string& path);
// Same as LoadTexture for an image already in memory (`name` is for messages).
std::shared_ptr<Texture> LoadTextureFromMemory(const std::string& name, const uint8_t* data,
                                               size_t size);
std::shared_ptr<Texture> MakeSolidTexture(const std::string& name, Color color, int width = 1,
                                          int height = 1);
// Squares of `cell` pixels alternating between a and b, starting with a at the top left.
std::shared_ptr<Texture> MakeCheckerTexture(const std::string& name, Color a = {1, 0, 1, 1},
                                            Color b = {0, 0, 0, 1}, int size = 64, int cell = 8);

}  // namespace eng
