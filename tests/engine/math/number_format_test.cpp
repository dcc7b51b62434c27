/*
 * Checks that floats turn into the shortest text that reads back to the same bits, and that
 * parsing accepts a number only when it fills the whole text. Fixed tables pin the format and the
 * rejected input, and ExpectRoundTrip joins both directions over a wide sample of bit patterns.
 */
#include "engine/math/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace eng {
namespace {

TEST(NumberFormat, WritesShortestTextWithPointZeroOnWholeNumbers) {
  // The lengths are compared before ".0" is added: 0.001 and 1e-03 both take 5 characters and
  // fixed wins the tie, while 0.0001 takes 6 against 5 for 1e-04. 0.30000001f gives "0.3" because
  // both round to the same float.
  const std::pair<float, const char*> cases[] = {
      {1.5f, "1.5"},     {0.0f, "0.0"},        {-0.0f, "-0.0"},    {-2.0f, "-2.0"},
      {0.1f, "0.1"},     {100.0f, "100.0"},    {123456.0f, "123456.0"},
      {1e20f, "1e+20"},  {1e-7f, "1e-07"},     {3.4028235e38f, "3.4028235e+38"},
      {16777216.0f, "16777216.0"}, {0.30000001f, "0.3"}, {-1.0e-45f, "-1e-45"},
      // Fixed or exponent, whichever is shorter; a long whole number is exact.
      {1e10f, "1e+10"},  {123456792.0f, "123456792.0"}, {0.0001f, "1e-04"}, {0.001f, "0.001"},
      {1e-5f, "1e-05"},  {1.25e-3f, "0.00125"},     {4e15f, "4e+15"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(FormatFloat(value), text);
}

TEST(NumberFormat, NonFiniteValuesHaveTheirOwnWords) {
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "nan");
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(FormatFloat(-std::numeric_limits<float>::infinity()), "-inf");
  // NaN is unequal to itself, so EXPECT_EQ would fail here.
  EXPECT_TRUE(std::isnan(*ParseFloat("nan")));
  EXPECT_EQ(*ParseFloat("-inf"), -std::numeric_limits<float>::infinity());
}

void ExpectRoundTrip(float value) {
  std::string text = FormatFloat(value);
  std::optional<float> back = ParseFloat(text);
  ASSERT_TRUE(back.has_value()) << text;
  // Compared as bits because 0.0 == -0.0 would hide a lost sign.
  EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(value)) << text;
  // Every finite value reads as a decimal or exponent number, never as an integer.
  EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;
}

TEST(NumberFormat, EveryFloatReadsBackToTheSameBits) {
  // A stride through all bit patterns touches every exponent, denormals included.
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 65521) {
    float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
    // Infinities and NaNs are left out: their words fail the check for a point or exponent, and
    // "nan" cannot carry a NaN's exact bits.
    if (std::isfinite(value)) ExpectRoundTrip(value);
  }
  for (int i = -2000; i <= 2000; ++i) ExpectRoundTrip(static_cast<float>(i));
  for (uint32_t bits = 1; bits < 2000; ++bits) ExpectRoundTrip(std::bit_cast<float>(bits));
  ExpectRoundTrip(std::numeric_limits<float>::denorm_min());
  ExpectRoundTrip(std::numeric_limits<float>::min());
  ExpectRoundTrip(std::numeric_limits<float>::max());
  ExpectRoundTrip(std::numeric_limits<float>::lowest());
  ExpectRoundTrip(std::nextafter(1.0f, 2.0f));
}

TEST(NumberFormat, ParseFloatNeedsTheWholeText) {
  EXPECT_EQ(ParseFloat("1.5"), 1.5f);
  EXPECT_EQ(ParseFloat("-2"), -2.0f);
  EXPECT_EQ(ParseFloat("1e+20"), 1e20f);
  EXPECT_EQ(ParseFloat(".5"), 0.5f);
  // The last two are well formed but out of range; they must fail instead of giving infinity or
  // zero.
  for (const char* bad : {"", " 1.5", "1.5 ", "+1.5", "1,5", "abc", "1.5x", "1e", "0x10", "-", "1e50", "1e-50"}) {
    EXPECT_FALSE(ParseFloat(bad).has_value()) << '"' << bad << '"';
  }
}

TEST(NumberFormat, ParseIntNeedsTheWholeTextAndA32BitValue) {
  EXPECT_EQ(ParseInt("0"), 0);
  EXPECT_EQ(ParseInt("-17"), -17);
  EXPECT_EQ(ParseInt("2147483647"), 2147483647);
  EXPECT_EQ(ParseInt("-2147483648"), std::numeric_limits<int32_t>::min());
  // The second and third lie one past each end of the 32-bit range.
  for (const char* bad : {"", "2147483648", "-2147483649", "1.0", " 1", "1 ", "+1", "0x1", "one"}) {
    EXPECT_FALSE(ParseInt(bad).has_value()) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace eng
