#include "guide_icons.h"

#include <string>
#include <vector>

#include "icon_paint.h"

namespace {

using texgen::Colour;
using texgen::Shape;
using texgen::WriteIcon;

constexpr Colour kWhite{1.0f, 1.0f, 1.0f};
constexpr Colour kSkin{0.98f, 0.82f, 0.66f};
constexpr Colour kSkinShade{0.90f, 0.70f, 0.54f};
constexpr Colour kCuff{0.22f, 0.48f, 0.85f};
constexpr Colour kDark{0.20f, 0.20f, 0.24f};

}  // namespace

bool WriteGuideIcons(const std::filesystem::path& dir) {
  struct Icon {
    const char* name;
    std::vector<Shape> shapes;
  };
  const Icon icons[] = {
      {"Hand",  // a pointing finger, up the picture
       {{72, 112, 22, 9, 3, 0, kCuff},         // sleeve
        {70, 84, 26, 26, 12, 0, kSkin},        // palm
        {44, 86, 9, 18, 9, -35, kSkin},        // thumb
        {82, 64, 8, 10, 7, 0, kSkinShade},     // folded fingers
        {94, 68, 7, 9, 6, 0, kSkinShade},
        {60, 40, 10, 30, 10, 0, kSkin}}},      // index finger
      {"Arrow",  // points up: the game turns it
       {{64, 74, 10, 40, 8, 0, kWhite},        // shaft
        {48, 32, 26, 11, 10, 45, kWhite},      // head, left side
        {80, 32, 26, 11, 10, -45, kWhite}}},   // head, right side
      {"Lock",
       {{64, 52, 22, 22, 0, 0, kWhite, 11},    // shackle
        {64, 86, 34, 26, 7, 0, kWhite},        // body
        {64, 86, 5, 11, 4, 0, kDark}}},        // keyhole
  };
  for (const Icon& icon : icons)
    if (!WriteIcon(dir / (std::string(icon.name) + ".png"), icon.shapes)) return false;
  return true;
}
