/*
 * Checks the JSON text of Vec2 and Vec3 in both directions. ToJson and WriteJson give a compact
 * text with a fixed member order, and the FromJson functions return an optional that is empty for
 * input they refuse. Finite floats must survive the round trip bit for bit, and text that
 * resembles the written layout must be read just as the full parser would read it.
 */
#include "engine/platform/json_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <optional>
#include <string>

namespace eng {
namespace {

TEST(JsonRecord, WritesMembersInOrderWithoutSpaces) {
  // Whole numbers keep a fraction, so 0 is written 0.0, and 0.1f gets the shortest digits that
  // read back to the same float, 0.1 instead of 0.10000000149.
  EXPECT_EQ(ToJson(Vec3{1.5f, 0, -2}), R"({"x":1.5,"y":0.0,"z":-2.0})");
  EXPECT_EQ(ToJson(Vec3{0.1f, 1e20f, -0.0f}), R"({"x":0.1,"y":1e+20,"z":-0.0})");
  EXPECT_EQ(ToJson(Vec2{3, -0.25f}), R"({"x":3.0,"y":-0.25})");
  EXPECT_EQ(ToJson(Vec2{}), R"({"x":0.0,"y":0.0})");
}

TEST(JsonRecord, ReadsBackTheExactFloats) {
  // Several values sit at the edges of float: 1e-45f is the smallest subnormal, 1.17549435e-38f
  // the smallest normal value, and 16777215 is 2^24 - 1.
  const Vec3 values[] = {
      {1.5f, 0, -2}, {0.1f, 1e20f, -3.4028235e38f}, {1e-45f, 1.17549435e-38f, 16777215.0f},
      {0.33333334f, -7.006492e-45f, 123456.79f},
  };
  for (Vec3 v : values) {
    auto back = Vec3FromJson(ToJson(v));
    ASSERT_TRUE(back.has_value()) << ToJson(v);
    EXPECT_EQ(std::bit_cast<uint32_t>(back->x), std::bit_cast<uint32_t>(v.x));
    EXPECT_EQ(std::bit_cast<uint32_t>(back->y), std::bit_cast<uint32_t>(v.y));
    EXPECT_EQ(std::bit_cast<uint32_t>(back->z), std::bit_cast<uint32_t>(v.z));
  }
  // The one float whose shortest text, read as a double and then narrowed,
  // lands on its neighbour: parsing must round straight to float.
  float tricky = std::bit_cast<float>(uint32_t{363742205});
  EXPECT_EQ(ToJson(Vec2{tricky, 0}), R"({"x":7.038531e-26,"y":0.0})");
  auto back = Vec2FromJson(ToJson(Vec2{tricky, 0}));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(std::bit_cast<uint32_t>(back->x), 363742205u);
}

TEST(JsonRecord, ToleratesLayoutOrderAndExtraMembers) {
  const char* texts[] = {
      R"({"x":1,"y":2,"z":3})",
      " {\n \"z\" : 3.0 ,\t\"y\":2e0, \"x\" :1.0 }\n",
      R"({"x":1,"y":2,"z":3,"w":"ignored","extra":{"a":[1,2]}})",
  };
  for (const char* text : texts) {
    auto v = Vec3FromJson(text);
    ASSERT_TRUE(v.has_value()) << text;
    EXPECT_EQ(*v, Vec3(1, 2, 3));
  }
  EXPECT_EQ(Vec2FromJson(R"({"y":-4.5,"x":0.25,"z":9})"), Vec2(0.25f, -4.5f));
}

TEST(JsonRecord, RejectsWhatIsNotAVectorWithoutThrowing) {
  // A member must be a number that fits a float: the string "3" is not converted and 1e50 is not
  // turned into infinity.
  const char* bad3[] = {
      "",           "aa",  "null", "[1,2,3]", R"({"x":1,"y":2})", R"({"x":1,"y":2,"z":"3"})",
      R"({"x":1,"y":2,"z":null})", R"({"x":1,"y":2,"z":1e50})", R"({"x":1,"y":2,"z":3)",
      R"({"x":1,"y":2,"z":3} trailing)", R"({"x":NaN,"y":0,"z":0})",
  };
  for (const char* text : bad3) EXPECT_FALSE(Vec3FromJson(text).has_value()) << text;
  EXPECT_FALSE(Vec2FromJson(R"({"x":1})").has_value());
  EXPECT_FALSE(Vec2FromJson("{}").has_value());
  EXPECT_FALSE(Vec2FromJson(R"({"x":true,"y":1})").has_value());
}

TEST(JsonRecord, TheWrittenLayoutAndItsNearMissesReadAsAnyJsonWould) {
  // The layout ToJson writes is read without a document; texts that only
  // look like it must get the full parser's answer.
  struct Case {
    const char* text;
    std::optional<Vec2> expected;
  };
  // Too small and too large differ: 1e-50 becomes 0, while 1e39 is refused.
  const Case cases[] = {
      {R"({"x":1.5,"y":-0.25})", Vec2{1.5f, -0.25f}},
      {R"({"x":1e+20,"y":7.038531e-26})", Vec2{1e20f, 7.038531e-26f}},
      {R"({"x":-0.0,"y":2E-3})", Vec2{-0.0f, 2e-3f}},
      {R"({"x":-0,"y":3})", Vec2{0, 3}},             // whole numbers, as integers
      {R"({"x":1e-50,"y":0.0})", Vec2{0, 0}},        // underflow reads as 0
      {R"({"x":1.5,"y":2.5,"z":1.0})", Vec2{1.5f, 2.5f}},
      {R"({"x":01.5,"y":0.0})", std::nullopt},       // no leading zeros in JSON
      {R"({"x":1.,"y":0.0})", std::nullopt},
      {R"({"x":.5,"y":0.0})", std::nullopt},
      {R"({"x":+1.5,"y":0.0})", std::nullopt},
      {R"({"x":inf,"y":0.0})", std::nullopt},
      {R"({"x":1e39,"y":0.0})", std::nullopt},       // beyond float
      {R"({"x":1.5,"y":0.0}x)", std::nullopt},
      {R"({"x":1.5,"y":0.0)", std::nullopt},
      {R"({"x":1.5})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Vec2> v = Vec2FromJson(c.text);
    ASSERT_EQ(v.has_value(), c.expected.has_value());
    if (!v) continue;
    // Bits are compared because == takes 0.0 and -0.0 as equal, and here "-0.0" must keep its sign
    // while the integer "-0" reads as plain 0.
    EXPECT_EQ(std::bit_cast<uint32_t>(v->x), std::bit_cast<uint32_t>(c.expected->x));
    EXPECT_EQ(std::bit_cast<uint32_t>(v->y), std::bit_cast<uint32_t>(c.expected->y));
  }
  // Written into a kept buffer, the same text as ToJson.
  std::string buffer = "left over from before";
  WriteJson(Vec3{1.5f, 0, -2}, buffer);
  EXPECT_EQ(buffer, ToJson(Vec3{1.5f, 0, -2}));
  // This text has 19 characters and the one it replaces 26, so a leftover tail would show.
  WriteJson(Vec2{3, -0.25f}, buffer);
  EXPECT_EQ(buffer, R"({"x":3.0,"y":-0.25})");
}

TEST(JsonRecord, NonFiniteMembersAreWrittenNullAndNotReadBack) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  float inf = std::numeric_limits<float>::infinity();
  // JSON has no NaN or infinity, so null keeps the text valid. The reader then refuses the whole
  // vector, though its other members are fine.
  EXPECT_EQ(ToJson(Vec3{nan, 1, -inf}), R"({"x":null,"y":1.0,"z":null})");
  EXPECT_FALSE(Vec3FromJson(ToJson(Vec3{nan, 1, 2})).has_value());
}

}  // namespace
}  // namespace eng
