#pragma once
// The one text form of numbers in payloads, logs and saves: independent of
// the C locale, and exact, so a float written and read back is the same bits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The shortest decimal text that reads back to the same float, with ".0"
// added to whole numbers written without an exponent: 1.5 -> "1.5",
// 0 -> "0.0", -2 -> "-2.0", 1e20 -> "1e+20". Not-a-number and the infinities
// are written "nan", "inf" and "-inf", which ParseFloat reads back (JSON has
// no form for them; see json_record.h).
std::string FormatFloat(float value);
// The same text appended to `out`: no temporary string, so a caller keeping
// its buffer allocates nothing.
void AppendFloat(float value, std::string& out);

// The whole text must be one number: no spaces, no leading '+'. Out of range
// values give nullopt, as does anything ParseFloat cannot read back exactly.
std::optional<float> ParseFloat(std::string_view text);
// The same rules for a double.
std::optional<double> ParseDouble(std::string_view text);
std::optional<int32_t> ParseInt(std::string_view text);

}  // namespace eng
