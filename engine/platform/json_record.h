#pragma once
// JSON text of small records carried as event payloads. Members are written
// in a fixed order with no spaces and numbers in the FormatFloat form, so the
// same value always gives the same text: {"x":1.5,"y":0.0,"z":-2.0}.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/vector.h"

namespace eng {

// A non-finite member is written null (JSON has no NaN or infinity), which
// the readers below reject.
std::string ToJson(Vec2 v);
std::string ToJson(Vec3 v);
// The same text written into `out` (replacing what it held), so a caller that
// raises a payload every frame keeps one buffer and allocates nothing.
void WriteJson(Vec2 v, std::string& out);
void WriteJson(Vec3 v, std::string& out);

// Any whitespace, member order and extra members are accepted. Nullopt when
// the text is not JSON, not an object, or a member is missing, not a number
// or out of float range. Never throws. The text ToJson writes is read
// without allocating; any other layout goes through a full JSON parser.
std::optional<Vec2> Vec2FromJson(std::string_view text);
std::optional<Vec3> Vec3FromJson(std::string_view text);

// A flat JSON object of names and plain values, members in the text's order.
// Whole numbers read as integers (within 64 bits), other numbers as doubles.
using JsonScalar = std::variant<bool, int64_t, double, std::string>;
using JsonMembers = std::vector<std::pair<std::string, JsonScalar>>;
// False with `error` saying what is wrong (not JSON, not an object, or which
// member holds null, an array or an object); `out` is then left empty.
// Never throws.
bool FlatObjectFromJson(std::string_view text, JsonMembers& out, std::string& error);

}  // namespace eng
