#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks). Decoding is
// strict: any character outside the alphabet, a length that is not a multiple
// of four, misplaced padding or stray bits in the last group make it fail, so a
// damaged text is reported instead of read as different data.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

std::string Base64Encode(std::span<const uint8_t> bytes);

// Empty when `text` is not valid Base64. An empty text decodes to no bytes.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace eng
