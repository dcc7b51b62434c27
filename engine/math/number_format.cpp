/*
 * Writes and reads numbers with to_chars and from_chars. FormatFloat wraps AppendFloat, and the
 * parsers succeed only when the conversion consumes the whole text.
 */
#include "engine/math/number_format.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <system_error>

namespace eng {

std::string FormatFloat(float value) {
  std::string text;
  AppendFloat(value, text);
  return text;
}

void AppendFloat(float value, std::string& out) {
  // Special values return early, or the suffix step below would turn "inf" into "inf.0".
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  // Without a format argument to_chars picks the shortest round-trip text.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  // 32 characters hold any float, so to_chars cannot run out of room.
  assert(ec == std::errc());
  (void)ec;
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  out += text;
  // Searches only the new text, since out may already hold a dot. 3 becomes "3.0", while "1e+20"
  // stays as it is.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

std::optional<float> ParseFloat(std::string_view text) {
  float value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
  return value;
}

std::optional<int32_t> ParseInt(std::string_view text) {
  int32_t value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, value, 10);
  // "12x" stops at the x and fails on end, while "2147483648" fails on ec because it exceeds
  // int32_t.
  if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
  return value;
}

}  // namespace eng
