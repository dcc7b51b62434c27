#include "engine/math/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

// Header-only {fmt} (Dragonbox) for the shortest digits and fast_float for
// reading: both exact, locale-free and the same on every toolchain this game
// builds with, including one whose library has no floating-point to_chars.
#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace eng {

namespace {

// The shortest round-trip digits of `value` (no sign, no leading or trailing
// zeros) and the power of ten of the first one: 1500 -> "15", 3.
struct Decimal {
  char digits[24];
  int count = 0;
  int exponent = 0;
};

Decimal ShortestDigits(float magnitude) {
  // "{:e}" would round to six digits; "{}" is the shortest form, laid out
  // either way, from which the digits and the exponent are read back.
  char text[48];
  const auto end = fmt::format_to_n(text, sizeof(text) - 1, "{}", magnitude).out;
  *end = '\0';
  Decimal d;
  int pointAt = -1;  // digits before the point (all of them if none)
  int leadingZeros = 0;
  const char* p = text;
  for (; *p && *p != 'e'; ++p) {
    if (*p == '.') {
      pointAt = leadingZeros + d.count;
      continue;
    }
    if (*p == '0' && d.count == 0) {
      ++leadingZeros;
      continue;
    }
    d.digits[d.count++] = *p;
  }
  if (pointAt < 0) pointAt = leadingZeros + d.count;
  int written = 0;
  if (*p == 'e') written = std::atoi(p + 1);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  d.exponent = pointAt - 1 - leadingZeros + written;
  return d;
}

}  // namespace

std::string FormatFloat(float value) {
  std::string text;
  AppendFloat(value, text);
  return text;
}

void AppendFloat(float value, std::string& out) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  if (std::signbit(value)) out += '-';
  const float magnitude = std::fabs(value);
  if (magnitude == 0) {
    out += "0.0";
    return;
  }
  // The layout is the one std::to_chars gives without a format: fixed or
  // scientific, whichever is shorter, fixed on a tie; a whole number written
  // fixed is the exact integer. ".0" then marks a whole fixed number.
  const Decimal d = ShortestDigits(magnitude);
  std::string fixed;
  if (d.exponent >= d.count - 1) {
    char text[48];
    const auto end = fmt::format_to_n(text, sizeof(text), "{:.0f}", magnitude).out;
    fixed.assign(text, end);
    fixed += ".0";
  } else if (d.exponent >= 0) {
    fixed.assign(d.digits, static_cast<size_t>(d.exponent + 1));
    fixed += '.';
    fixed.append(d.digits + d.exponent + 1, static_cast<size_t>(d.count - d.exponent - 1));
  } else {
    fixed = "0.";
    fixed.append(static_cast<size_t>(-d.exponent - 1), '0');
    fixed.append(d.digits, static_cast<size_t>(d.count));
  }
  std::string scientific(1, d.digits[0]);
  if (d.count > 1) {
    scientific += '.';
    scientific.append(d.digits + 1, static_cast<size_t>(d.count - 1));
  }
  scientific += d.exponent < 0 ? "e-" : "e+";
  const int e = std::abs(d.exponent);
  if (e < 10) scientific += '0';
  scientific += std::to_string(e);
  // The tie is judged without the ".0" mark, which to_chars does not write.
  const size_t fixedLength = fixed.size() - (fixed.ends_with(".0") ? 2 : 0);
  out += fixedLength <= scientific.size() ? fixed : scientific;
}

namespace {

template <class T>
std::optional<T> ParseReal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = first + text.size();
  T value = 0;
  const auto [end, ec] = fast_float::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return std::nullopt;
  // fast_float rounds overflow to infinity and underflow to zero; those are
  // out of range unless the text said so.
  const std::string_view digits = text.substr(text[0] == '-' ? 1 : 0);
  const bool literal = !digits.empty() && (digits[0] == 'i' || digits[0] == 'I' ||
                                           digits[0] == 'n' || digits[0] == 'N');
  if (std::isinf(value) && !literal) return std::nullopt;
  if (value == 0) {
    for (char c : digits) {
      if (c == 'e' || c == 'E') break;
      if (c >= '1' && c <= '9') return std::nullopt;
    }
  }
  return value;
}

}  // namespace

std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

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
