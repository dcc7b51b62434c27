#pragma once
// Ready-made value checks for checked fields (Fields::Field with a check):
// each returns an empty text when the value is acceptable, else the reason
// the file is refused.
//
//   f.Field("damage", &RocketEffect::damage, eng::NonNegative);
#include <cstdint>
#include <string>

namespace eng {

// A number of 0 or more (floats: finite too).
std::string NonNegative(const float& value);
std::string NonNegative(const int32_t& value);
// A finite number above 0.
std::string Positive(const float& value);
// A text with at least one character.
std::string NotEmpty(const std::string& value);

}  // namespace eng
