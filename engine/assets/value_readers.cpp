/*
 * Converts JSON values into plain field types, from bool up to curves and gradients. Vectors,
 * rotations and colour arrays share ReadNumbers, which checks shape and range, while curves and
 * gradients walk their own nested arrays and use IsFloat on each number. Results are built in
 * locals and assigned to `out` at the end, so a failed read leaves the field as it was. Failures
 * go through ctx.Fail, whose result is returned as the reader's own.
 */
#include "engine/assets/value_readers.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

std::string Got(const Json& j) { return std::string(", got ") + JsonTypeName(j); }

// A number a float can hold; a larger one would not convert to a float at all.
bool IsFloat(const Json& j) {
  return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

// `out` needs room for maxCount floats. Elements are written as they pass, so a failure at element
// 2 leaves 0 and 1 already stored; callers therefore pass a scratch array. Slots beyond the
// array's length keep the caller's values, which is how an optional element gets its default.
bool ReadNumbers(const Json& j, ParseContext& ctx, float* out, size_t minCount, size_t maxCount,
                 const char* expected) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return ctx.Fail(std::string("expected ") + expected + Got(j) +
                    (j.is_array() ? " of " + std::to_string(j.size()) + " elements" : ""));
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number())
      return ctx.Fail(std::string("expected ") + expected + ", element " + std::to_string(i) +
                      " is " + JsonTypeName(j[i]));
    if (!IsFloat(j[i]))
      return ctx.Fail(std::string("expected ") + expected + ", element " + std::to_string(i) +
                      " is out of the float range: " + j[i].dump());
    out[i] = j[i].get<float>();
  }
  return true;
}

// JSON has no literal for infinity, so it is spelled as a string. This reader reports nothing
// itself: on false `out` is untouched and the curve reader words the error with the key's index.
bool ReadTangent(const Json& j, float& out) {
  if (IsFloat(j)) {
    out = j.get<float>();
    return true;
  }
  if (j == "inf" || j == "Infinity") {
    out = std::numeric_limits<float>::infinity();
    return true;
  }
  if (j == "-inf" || j == "-Infinity") {
    out = -std::numeric_limits<float>::infinity();
    return true;
  }
  return false;
}

// Gives 0 to 15, or -1 for a character that is not a hex digit; 'b' and 'B' both give 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ReadValue(const Json& j, ParseContext& ctx, bool& out) {
  if (!j.is_boolean()) return ctx.Fail("expected true or false" + Got(j));
  out = j.get<bool>();
  return true;
}

bool ReadValue(const Json& j, ParseContext& ctx, int32_t& out) {
  if (j.is_number_float()) {
    double d = j.get<double>();
    // A float spelling is accepted when its value is whole: 3.0 reads as 3, while 3.5 fails.
    if (d != std::floor(d)) return ctx.Fail("expected a whole number, got " + j.dump());
  } else if (!j.is_number()) {
    return ctx.Fail("expected a whole number" + Got(j));
  }
  double d = j.get<double>();
  // The range test has to come before the cast, since converting an out-of-range double to int32_t
  // is undefined. A double holds every 32-bit integer exactly, so both limits compare without
  // rounding.
  if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
    return ctx.Fail("number " + j.dump() + " is out of the 32-bit range");
  out = static_cast<int32_t>(d);
  return true;
}

bool ReadValue(const Json& j, ParseContext& ctx, float& out) {
  if (!j.is_number()) return ctx.Fail("expected a number" + Got(j));
  double d = j.get<double>();
  // Tested as a double, before narrowing, because a value beyond the float range has no defined
  // conversion.
  if (std::fabs(d) > std::numeric_limits<float>::max())
    return ctx.Fail("number " + j.dump() + " is out of the float range");
  out = static_cast<float>(d);
  return true;
}

bool ReadValue(const Json& j, ParseContext& ctx, std::string& out) {
  if (!j.is_string()) return ctx.Fail("expected a string" + Got(j));
  out = j.get<std::string>();
  return true;
}

bool ReadValue(const Json& j, ParseContext& ctx, Vec2& out) {
  float v[2];
  if (!ReadNumbers(j, ctx, v, 2, 2, "[x, y]")) return false;
  out = {v[0], v[1]};
  return true;
}

bool ReadValue(const Json& j, ParseContext& ctx, Vec3& out) {
  float v[3];
  if (!ReadNumbers(j, ctx, v, 3, 3, "[x, y, z]")) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

// Each pair of digits becomes one channel divided by 255, and alpha stays 1 when only six digits
// are given: "#ff8000" gives 1, 128/255 (about 0.502), 0, 1. `out` is written only after all pairs
// have parsed.
bool ParseHexColor(std::string_view text, Color& out) {
  // Allowing just 7 or 9 characters guarantees that text[i + 1] exists below and that k stays
  // within the four channels.
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool ReadValue(const Json& j, ParseContext& ctx, Color& out) {
  if (j.is_string()) {
    if (!ParseHexColor(j.get<std::string>(), out))
      return ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + j.dump());
    return true;
  }
  // Alpha starts at 1 for the three-element form. Array channels are not clamped, so values above
  // 1 pass through.
  float v[4] = {0, 0, 0, 1};
  if (!ReadNumbers(j, ctx, v, 3, 4, "a colour [r, g, b] or [r, g, b, a]")) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool ReadValue(const Json& j, ParseContext& ctx, Quat& out) {
  float v[3];
  if (!ReadNumbers(j, ctx, v, 3, 3, "Euler angles [x, y, z] in degrees")) return false;
  out = Quat::Euler(v[0], v[1], v[2]);
  return true;
}

// A two-element key gets zero tangents; a four-element key supplies both. An empty array is
// accepted and gives a curve built from no keys.
bool ReadValue(const Json& j, ParseContext& ctx, AnimationCurve& out) {
  if (!j.is_array()) return ctx.Fail("expected a curve [[time, value], ...]" + Got(j));
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& k = j[i];
    const std::string where = "key " + std::to_string(i);
    // The size test must come first, as k[0] and k[1] are only valid once the array is known to
    // hold them.
    if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !IsFloat(k[0]) || !IsFloat(k[1]))
      return ctx.Fail("expected a curve [[time, value], [time, value, in, out], ...]; " + where +
                      " is " + k.dump());
    Keyframe key{k[0].get<float>(), k[1].get<float>(), 0, 0};
    if (k.size() == 4 && (!ReadTangent(k[2], key.inTangent) || !ReadTangent(k[3], key.outTangent)))
      return ctx.Fail(where + " has a tangent that is not a number or \"inf\"");
    keys.push_back(key);
  }
  out = AnimationCurve(std::move(keys));
  return true;
}

// Members may come in any order, so keys and mode are gathered first and applied together at the
// end. A missing array leaves its list empty, and an unknown member fails the read, which catches
// misspelled names.
bool ReadValue(const Json& j, ParseContext& ctx, Gradient& out) {
  if (!j.is_object()) return ctx.Fail("expected a gradient {\"colors\": ..., \"alphas\": ...}" + Got(j));
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  GradientMode mode = GradientMode::Blend;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const Json& v = it.value();
    if (it.key() == "mode") {
      // Comparing a non-string with text is simply false, so a number or null here ends in the
      // error below.
      if (v == "Blend") mode = GradientMode::Blend;
      else if (v == "Fixed") mode = GradientMode::Fixed;
      else return ctx.Fail("gradient mode must be \"Blend\" or \"Fixed\", got " + v.dump());
    } else if (it.key() == "colors" || it.key() == "alphas") {
      const bool isColor = it.key() == "colors";
      if (!v.is_array()) return ctx.Fail("gradient " + it.key() + " must be an array" + Got(v));
      for (size_t i = 0; i < v.size(); ++i) {
        const Json& k = v[i];
        const std::string where = "gradient " + it.key() + " key " + std::to_string(i);
        if (!k.is_array() || k.size() != 2 || !IsFloat(k[0]))
          return ctx.Fail(where + " must be [time, " + (isColor ? "colour" : "alpha") + "], got " +
                          k.dump());
        float t = k[0].get<float>();
        if (isColor) {
          Color c;
          // The nested colour reader reports its own failure, so the scope supplies the key's
          // position in the field path.
          FieldScope scope(ctx, ".colors[" + std::to_string(i) + "]");
          if (!ReadValue(k[1], ctx, c)) return false;
          // The file puts time first but the key structs take it last: [0.5, "#ff0000"] is stored
          // as red, then 0.5.
          colors.push_back({c, t});
        } else {
          if (!IsFloat(k[1])) return ctx.Fail(where + " alpha must be a number");
          alphas.push_back({k[1].get<float>(), t});
        }
      }
    } else {
      return ctx.Fail("unknown gradient key \"" + it.key() + "\"");
    }
  }
  out = Gradient();
  out.SetKeys(std::move(colors), std::move(alphas));
  out.mode = mode;
  return true;
}

}  // namespace eng
