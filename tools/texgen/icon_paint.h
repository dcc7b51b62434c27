#pragma once
// The flat icon style of the UI pictures: shapes drawn with soft edges, later
// ones on top, inside one dark outline round them all, on a clear 128x128
// picture. The weapon buttons and the store's items share it.
#include <filesystem>
#include <vector>

namespace texgen {

inline constexpr int kIcon = 128;

struct Colour {
  float r, g, b;
};

// A rounded box centred at (cx, cy), half sizes (hx, hy), corner radius r,
// turned by `angle` degrees (positive turns the right end up); or, with
// `ring` > 0, a ring of that thickness on the circle of radius hx.
struct Shape {
  float cx, cy, hx, hy, r, angle;
  Colour colour;
  float ring = 0;
};

// Writes the shapes as an RGBA PNG; false when the file cannot be written.
bool WriteIcon(const std::filesystem::path& path, const std::vector<Shape>& shapes);

}  // namespace texgen
