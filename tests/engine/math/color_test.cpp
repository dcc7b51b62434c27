/*
 * Checks colour blending, conversion to and from 8-bit channels, and conversion to and from HSV.
 * Expected values are mostly worked out by hand, with round trips covering the 8-bit values and a
 * set of sample colours.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include "tests/engine/math/near.h"

namespace eng {
namespace {

using testing::ExpectNear;

TEST(Color, LerpClampsItsFactor) {
  ExpectNear(Lerp(Color::black(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 1});
  ExpectNear(Lerp(Color::clear(), Color::red(), 0.5f), {0.5f, 0, 0, 0.5f});
  ExpectNear(Lerp(Color::black(), Color::white(), 3), Color::white());
  ExpectNear(Lerp(Color::black(), Color::white(), -3), Color::black());
  // Factor 2 goes past the end: red is 0 + 2 * 0.5 = 1.
  ExpectNear(LerpUnclamped(Color::black(), Color{0.5f, 0, 0, 1}, 2), {1, 0, 0, 1});
}

TEST(Color, Color32ClampsRoundsAndReadsBack) {
  EXPECT_EQ(ToColor32({1, 0, 0.5f, 1}), (Color32{255, 0, 128, 255}));
  // Out-of-range channels clamp, and 0.998 * 255 = 254.49 rounds to 254.
  EXPECT_EQ(ToColor32({2, -1, 0.998f, 0}), (Color32{255, 0, 254, 0}));
  for (int v = 0; v < 256; ++v) {
    auto b = static_cast<uint8_t>(v);
    Color32 c{b, b, b, b};
    EXPECT_EQ(ToColor32(ToColor(c)), c);
  }
}

TEST(Color, HsvRoundTrips) {
  const Color cases[] = {Color::red(), Color::green(), Color::blue(), {1, 1, 0, 1}, {0.2f, 0.4f, 0.9f, 1},
                         Color::white(), Color::black(), {0.5f, 0.1f, 0.3f, 1}};
  for (Color c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r << "," << c.g << "," << c.b);
    ExpectNear(HsvToRgb(RgbToHsv(c)), c);
  }
  Hsv yellow = RgbToHsv({1, 1, 0, 1});
  EXPECT_NEAR(yellow.h, 1.0f / 6.0f, 1e-6f);
  EXPECT_FLOAT_EQ(yellow.s, 1);
  ExpectNear(HsvToRgb({2.0f / 3.0f, 1, 1}, 0.5f), {0, 0, 1, 0.5f});
  // Hue 1 is a full turn, so it wraps to red.
  ExpectNear(HsvToRgb({1, 1, 1}), Color::red());
}

}  // namespace
}  // namespace eng
