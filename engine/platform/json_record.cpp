#include "engine/platform/json_record.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/number_format.h"

namespace eng {

namespace {

// A float number type makes the parser round the decimal text straight to
// float; going through double first could round a value lying near the
// midpoint of two floats to the wrong one.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

std::optional<float> ReadMember(const FloatJson& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number()) return std::nullopt;
  float value = it->get<float>();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<FloatJson> ParseObject(std::string_view text) {
  try {
    FloatJson json = FloatJson::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
  } catch (...) {
    // parse() with exceptions off can still throw on allocation failure;
    // nothing may escape the engine's API.
    return std::nullopt;
  }
}

// A JSON number at the front of `text` with a fraction or an exponent, as
// FormatFloat writes them, read straight to float. The JSON grammar is
// narrower than from_chars (no leading zeros, no bare '.', no "inf"), and
// whole numbers are left to the full parser, which reads them as integers
// ("-0" is 0 there). Nullopt when it is not such a number or not a finite
// float.
std::optional<float> TakeNumber(std::string_view& text) {
  size_t i = 0;
  const size_t n = text.size();
  auto digits = [&] {
    const size_t from = i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < n && text[i] == '-') ++i;
  if (i < n && text[i] == '0') {
    ++i;
  } else if (digits() == 0) {
    return std::nullopt;
  }
  bool whole = true;
  if (i < n && text[i] == '.') {
    ++i;
    if (digits() == 0) return std::nullopt;
    whole = false;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
    whole = false;
  }
  if (whole) return std::nullopt;
  const std::optional<float> value = ParseFloat(text.substr(0, i));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  text.remove_prefix(i);
  return value;
}

bool TakeLiteral(std::string_view& text, std::string_view literal) {
  if (!text.starts_with(literal)) return false;
  text.remove_prefix(literal.size());
  return true;
}

// What comes before each member in the text ToJson writes.
constexpr std::string_view kOpen[] = {"{\"x\":", ",\"y\":", ",\"z\":"};

// The exact layout ToJson writes, {"x":1.5,"y":0.0} with `count` members in
// order, read without building a document. Payloads are raised every frame
// (the finger's drag) and must not allocate. Anything else (spaces, another
// order, extra members, whole or underflowing numbers) is left to the full
// parser, so both paths give the same answer.
template <size_t kCount>
bool ReadCanonical(std::string_view text, float (&out)[kCount]) {
  for (size_t k = 0; k < kCount; ++k) {
    if (!TakeLiteral(text, kOpen[k])) return false;
    const std::optional<float> v = TakeNumber(text);
    if (!v) return false;
    out[k] = *v;
  }
  return text == "}";
}

void AppendMember(std::string& out, float value) {
  if (std::isfinite(value))
    AppendFloat(value, out);
  else
    out += "null";
}

template <size_t kCount>
void WriteCanonical(const float (&members)[kCount], std::string& out) {
  out.clear();
  for (size_t k = 0; k < kCount; ++k) {
    out += kOpen[k];
    AppendMember(out, members[k]);
  }
  out += '}';
}

}  // namespace

void WriteJson(Vec2 v, std::string& out) {
  const float members[] = {v.x, v.y};
  WriteCanonical(members, out);
}

void WriteJson(Vec3 v, std::string& out) {
  const float members[] = {v.x, v.y, v.z};
  WriteCanonical(members, out);
}

std::string ToJson(Vec2 v) {
  std::string out;
  WriteJson(v, out);
  return out;
}

std::string ToJson(Vec3 v) {
  std::string out;
  WriteJson(v, out);
  return out;
}

std::optional<Vec2> Vec2FromJson(std::string_view text) {
  float fast[2];
  if (ReadCanonical(text, fast)) return Vec2{fast[0], fast[1]};
  auto json = ParseObject(text);
  if (!json) return std::nullopt;
  auto x = ReadMember(*json, "x");
  auto y = ReadMember(*json, "y");
  if (!x || !y) return std::nullopt;
  return Vec2{*x, *y};
}

std::optional<Vec3> Vec3FromJson(std::string_view text) {
  float fast[3];
  if (ReadCanonical(text, fast)) return Vec3{fast[0], fast[1], fast[2]};
  auto json = ParseObject(text);
  if (!json) return std::nullopt;
  auto x = ReadMember(*json, "x");
  auto y = ReadMember(*json, "y");
  auto z = ReadMember(*json, "z");
  if (!x || !y || !z) return std::nullopt;
  return Vec3{*x, *y, *z};
}

bool FlatObjectFromJson(std::string_view text, JsonMembers& out, std::string& error) {
  out.clear();
  nlohmann::ordered_json doc;
  try {
    doc = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = "is not valid JSON (error at byte " + std::to_string(e.byte) + ")";
    return false;
  } catch (const std::exception&) {
    error = "is not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = "is not a JSON object";
    return false;
  }
  for (const auto& [name, value] : doc.items()) {
    if (value.is_string())
      out.emplace_back(name, value.get<std::string>());
    else if (value.is_boolean())
      out.emplace_back(name, value.get<bool>());
    else if (value.is_number_integer() && !(value.is_number_unsigned() &&
                                            value.get<uint64_t>() > uint64_t{INT64_MAX}))
      out.emplace_back(name, value.get<int64_t>());
    else if (value.is_number())
      out.emplace_back(name, value.get<double>());
    else {
      error = "holds " + std::string(value.type_name()) + " under \"" + name +
              "\", not a number, a text or a boolean";
      out.clear();
      return false;
    }
  }
  return true;
}

}  // namespace eng
