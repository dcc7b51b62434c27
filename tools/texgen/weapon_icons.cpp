/*
 * Holds a table pairing each weapon's file name with its shapes, then writes the entries in order
 * through WriteIcon. The first failed write ends the run with false, and nothing here removes
 * icons already written.
 */
#include "weapon_icons.h"

#include <cmath>
#include <string>
#include <vector>

#include "icon_paint.h"

namespace {

using texgen::Colour;
using texgen::Shape;
using texgen::WriteIcon;

constexpr Colour kSteel{0.62f, 0.66f, 0.70f};
// Shared by grips, muzzles and other fittings across the weapons, so changing it alters every
// icon.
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
  // The name doubles as the file name without its extension.
  struct Icon {
    const char* name;
    std::vector<Shape> shapes;
  };
  // Numbers give centre x and y, half width, half height, corner radius and rotation. The pistol's
  // slide, centred at 64 with half width 40, ends at 104, flush with the muzzle at 100 plus 4.
  // Later shapes lie over earlier ones, so the flame's core must follow the flame.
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
  // The std::string conversion is needed because two C strings can't be joined with +.
  for (const Icon& icon : icons)
    if (!WriteIcon(dir / (std::string(icon.name) + ".png"), icon.shapes)) return false;
  return true;
}
