/*
 * Checks that Base64 text survives encoding and decoding for each padding length and for all 256
 * byte values, and that the decoder answers malformed text with an empty optional.
 */
#include "engine/platform/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
    EXPECT_EQ(Base64Decode(encoded), Bytes(plain)) << encoded;
  }
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  std::string text = Base64Encode(all);
  EXPECT_EQ(text.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(Base64Decode(text), all);
}

TEST(Base64, RejectsMalformedText) {
  // Only the canonical spelling passes: in "Zh==" the h is 33, binary 100001, and its low four
  // bits belong to no byte, while the g of "Zg==" is 32 and leaves them zero.
  for (const char* text : {"Zg", "Zg=", "Zm9v\n", "Zm9v Yg==", "Zm-v", "Zm_v", "Z===", "=Zm9",
                           "Zg==Zm9v", "Zh==", "Zm9=", "\xC3\xA9xyz"}) {
    EXPECT_FALSE(Base64Decode(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace eng
