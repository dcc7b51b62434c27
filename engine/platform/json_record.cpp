#include "engine/platform/json_record.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/math/number_format.h"

namespace eng {

namespace {

// A float number type makes the parser round the decimal text straight to
// float; going through double first could round a value lying near the
// midpoint of two floats to the wrong one.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

std::string Member(float value) { return std::isfinite(value) ? FormatFloat(value) : "null"; }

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

}  // namespace

std::string ToJson(Vec2 v) {
  return "{\"x\":" + Member(v.x) + ",\"y\":" + Member(v.y) + "}";
}

std::string ToJson(Vec3 v) {
  return "{\"x\":" + Member(v.x) + ",\"y\":" + Member(v.y) + ",\"z\":" + Member(v.z) + "}";
}

std::optional<Vec2> Vec2FromJson(std::string_view text) {
  auto json = ParseObject(text);
  if (!json) return std::nullopt;
  auto x = ReadMember(*json, "x");
  auto y = ReadMember(*json, "y");
  if (!x || !y) return std::nullopt;
  return Vec2{*x, *y};
}

std::optional<Vec3> Vec3FromJson(std::string_view text) {
  auto json = ParseObject(text);
  if (!json) return std::nullopt;
  auto x = ReadMember(*json, "x");
  auto y = ReadMember(*json, "y");
  auto z = ReadMember(*json, "z");
  if (!x || !y || !z) return std::nullopt;
  return Vec3{*x, *y, *z};
}

}  // namespace eng
