/*
 * Converts bytes to Base64 text and back, handling three bytes as four characters of six bits
 * each. Both directions gather a group in the low 24 bits of an integer, first byte highest.
 * Encoding looks characters up in kAlphabet, and decoding uses the inverse table built from it at
 * compile time.
 */
#include "engine/platform/base64.h"

#include <array>

namespace eng {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (int8_t& v : table) v = kInvalid;
  // The cast to uint8_t keeps the index in 0..255 even where char is signed. 'A' maps to 0 and '/'
  // to 63; '=' stays kInvalid.
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The bytes of "Man" make 0x4D616E, which splits into 19, 22, 5 and 46, giving "TWFu".
    uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(kAlphabet[(n >> 6) & 63]);
    out.push_back(kAlphabet[n & 63]);
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Absent bytes count as zero bits: "M" alone gives 19 and 16, so "TQ==".
    uint32_t n = uint32_t{bytes[i]} << 16;
    if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // A non-empty text has at least four characters here, so size() - 2 is in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    // Padding is allowed for in the last group alone; an '=' elsewhere reaches the table and fails
    // as kInvalid.
    size_t dataChars = last ? 4 - padding : 4;
    uint32_t n = 0;
    for (size_t k = 0; k < 4; ++k) {
      n <<= 6;
      if (k >= dataChars) continue;  // padding, checked to be '=' below
      int8_t v = kDecode[static_cast<uint8_t>(text[i + k])];
      if (v == kInvalid) return std::nullopt;
      n |= static_cast<uint32_t>(v);
    }
    // Encoders always leave the unused low bits zero; anything else is damage.
    if (dataChars == 3 && (n & 0xFF) != 0) return std::nullopt;
    // Two characters carry 12 bits, of which 8 are data. "TR==" leaves 0x1000 here and is refused,
    // while "TQ==" leaves 0.
    if (dataChars == 2 && (n & 0xFFFF) != 0) return std::nullopt;
    out.push_back(static_cast<uint8_t>(n >> 16));
    if (dataChars >= 3) out.push_back(static_cast<uint8_t>(n >> 8));
    if (dataChars == 4) out.push_back(static_cast<uint8_t>(n));
  }
  return out;
}

}  // namespace eng
