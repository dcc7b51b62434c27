/*
 * Builds the store's fixed icons as lists of shapes and hands each list to the shared icon writer,
 * which saves it as a PNG. Two colour tables drive the numbered icons, where the position in the
 * table is the number in the file name, while the remaining icons are spelled out in place. The
 * first write that fails ends the run.
 */
#include "store_icons.h"

#include <cmath>
#include <string>
#include <vector>

#include "icon_paint.h"

namespace {

using texgen::Colour;
using texgen::Shape;
using texgen::WriteIcon;

Shape Circle(float cx, float cy, float radius, Colour c) { return {cx, cy, radius, radius, radius, 0, c}; }
Shape Ring(float cx, float cy, float radius, float thickness, Colour c) {
  return {cx, cy, radius, radius, 0, 0, c, thickness};
}

// Scales the channels without clamping, so `f` should stay between 0 and 1.
Colour Darker(Colour c, float f) { return {c.r * f, c.g * f, c.b * f}; }

// The shirt colours of the character skins (Materials/Skins/SkinN), in skin order.
constexpr Colour kShirts[] = {
    {0.239f, 0.545f, 0.992f}, {0.910f, 0.349f, 0.047f}, {0.184f, 0.620f, 0.267f},
    {0.682f, 0.243f, 0.788f}, {0.941f, 0.549f, 0.000f}, {0.063f, 0.596f, 0.678f},
    {0.788f, 0.165f, 0.165f}, {0.361f, 0.486f, 0.980f}, {0.400f, 0.659f, 0.059f},
    {0.839f, 0.200f, 0.424f}, {0.525f, 0.557f, 0.588f}, {0.980f, 0.690f, 0.020f},
};
constexpr Colour kFace{0.96f, 0.78f, 0.62f};
constexpr Colour kPants{0.20f, 0.24f, 0.36f};
constexpr Colour kShoes{0.12f, 0.12f, 0.14f};

// One shirt colour tints the torso and, darkened, the arms and cap; the rest is the same for every
// skin. y grows downwards, from the cap at 13 to the shoes at 116.
std::vector<Shape> Figure(Colour shirt) {
  return {
      {50, 96, 9, 20, 5, 0, kPants},              // legs
      {78, 96, 9, 20, 5, 0, kPants},
      {48, 116, 12, 6, 4, 0, kShoes},
      {80, 116, 12, 6, 4, 0, kShoes},
      {30, 66, 8, 20, 6, 12, Darker(shirt, 0.85f)},  // arms
      {98, 66, 8, 20, 6, -12, Darker(shirt, 0.85f)},
      {64, 66, 26, 26, 9, 0, shirt},              // torso
      Circle(64, 28, 18, kFace),                  // head
      {64, 13, 17, 6, 5, 0, Darker(shirt, 0.6f)},   // cap
  };
}

// Ring colours of the abilities, in ability order.
constexpr Colour kRings[] = {
    {1.00f, 0.42f, 0.21f}, {0.30f, 0.82f, 1.00f}, {1.00f, 0.83f, 0.23f},
    {0.69f, 0.59f, 0.99f}, {0.41f, 0.86f, 0.49f}, {0.97f, 0.51f, 0.67f},
};

std::vector<Shape> AbilityRing(Colour ring) {
  std::vector<Shape> s;
  s.push_back(Ring(64, 64, 50, 12, ring));
  s.push_back(Ring(64, 64, 30, 6, Darker(ring, 0.8f)));
  // Sparks round the blast.
  for (int i = 0; i < 8; ++i) {
    // Sparks sit 40 from the centre, between the two ring radii, and go clockwise from the top: i
    // = 0 gives (64, 24) and i = 2 gives (104, 64). The shape takes its angle in degrees, while
    // sin and cos need radians.
    const float a = static_cast<float>(i) * 45.0f;
    const float rad = a * 3.14159265f / 180.0f;
    s.push_back({64 + std::sin(rad) * 40, 64 - std::cos(rad) * 40, 3, 10, 3, -a, ring});
  }
  s.push_back(Circle(64, 64, 12, {1, 1, 1}));
  return s;
}

}  // namespace

bool WriteStoreIcons(const std::filesystem::path& dir) {
  // The limits 12 and 6 equal the lengths of kShirts and kRings. Change them together: a larger
  // limit alone reads past the table, and a longer table alone leaves entries undrawn.
  for (int i = 0; i < 12; ++i)
    if (!WriteIcon(dir / ("Skin" + std::to_string(i) + ".png"), Figure(kShirts[i]))) return false;
  for (int i = 0; i < 6; ++i)
    if (!WriteIcon(dir / ("Hability" + std::to_string(i) + ".png"), AbilityRing(kRings[i]))) return false;
  const Colour grey{0.55f, 0.58f, 0.62f};
  // Number 0 belongs here because WritePetIcons starts at 1, so the two never write the same file.
  if (!WriteIcon(dir / "Pet0.png", {Ring(64, 64, 44, 14, grey), {64, 64, 7, 46, 4, 45, grey}})) return false;
  const Colour steel{0.75f, 0.78f, 0.82f}, gold{1.00f, 0.80f, 0.20f};
  if (!WriteIcon(dir / "Lock.png", {Ring(64, 50, 26, 12, steel), {64, 84, 40, 30, 8, 0, gold},
                                    Circle(64, 80, 7, kShoes), {64, 94, 3, 10, 2, 0, kShoes}}))
    return false;
  return WriteIcon(dir / "Coin.png", {Circle(64, 64, 54, gold), Ring(64, 64, 38, 6, Darker(gold, 0.75f)),
                                      {64, 64, 6, 20, 3, 0, Darker(gold, 0.75f)}});
}
