/*
 * Checks on single field values: an empty result means the value passes, otherwise it is the
 * message saying which rule failed.
 */
#include "engine/assets/field_checks.h"

#include <cmath>

#include "engine/math/number_format.h"

namespace eng {

std::string NonNegative(const float& value) {
  // Infinity would pass the comparison alone, so isfinite rejects it; NaN fails both tests.
  if (std::isfinite(value) && value >= 0) return {};
  return "must be a number of 0 or more, got " + FormatFloat(value);
}

std::string NonNegative(const int32_t& value) {
  if (value >= 0) return {};
  return "must be 0 or more, got " + std::to_string(value);
}

std::string Positive(const float& value) {
  if (std::isfinite(value) && value > 0) return {};
  return "must be a number above 0, got " + FormatFloat(value);
}

std::string NotEmpty(const std::string& value) {
  if (!value.empty()) return {};
  return "must not be empty";
}

}  // namespace eng
