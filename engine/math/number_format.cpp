#include "engine/math/number_format.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <system_error>

namespace eng {

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Without a format argument to_chars picks the shortest round-trip text.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  // 32 characters hold any float, so to_chars cannot run out of room.
  assert(ec == std::errc());
  (void)ec;
  std::string text(buffer, end);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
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
  if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
  return value;
}

}  // namespace eng
