/*
 * Wraps the JSON library in small functions so that field readers can do without its full header.
 * The type tests and lookups answer for a value of the wrong type with false, zero, empty or null
 * instead of throwing, which lets readers report the mismatch themselves. File reading turns parse
 * exceptions into an error text.
 */
#include "engine/assets/json_access.h"

#include <nlohmann/json.hpp>

namespace eng {

bool JsonIsNull(const Json& j) { return j.is_null(); }
std::string JsonText(const Json& j) { return j.dump(); }
bool JsonIsNone(const Json& j) {
  return j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty()) ||
         (j.is_array() && j.empty());
}
bool JsonIsArray(const Json& j) { return j.is_array(); }
bool JsonIsObject(const Json& j) { return j.is_object(); }
bool JsonIsString(const Json& j) { return j.is_string(); }
// The library counts a lone number or string as size 1; here those give 0.
size_t JsonSize(const Json& j) { return j.is_array() || j.is_object() ? j.size() : 0; }
// Unchecked: j must be an array and index below JsonSize(j).
const Json& JsonAt(const Json& j, size_t index) { return j[index]; }
// A real "" and a non-string look alike here, so callers that care also ask JsonIsString.
std::string JsonString(const Json& j) { return j.is_string() ? j.get<std::string>() : std::string(); }

const char* JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

bool JsonForEachMember(const Json& j,
                       const std::function<bool(const std::string&, const Json&)>& fn) {
  // A non-object has no members to visit and counts as success.
  if (!j.is_object()) return true;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!fn(it.key(), it.value())) return false;
  return true;
}

const Json* JsonFind(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(std::string(key));
  // Points into j, so it lasts only while j is alive and unchanged.
  return it == j.end() ? nullptr : &*it;
}

}  // namespace eng

#include <fstream>
#include <sstream>

namespace eng {

bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be opened";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    // An empty file also ends in the catch below. A failed parse throws before the assignment,
    // leaving out as it was.
    out = Json::parse(text.str());
  } catch (const Json::exception& e) {
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] parse error " prefix.
    if (auto at = what.find("parse error "); at != std::string::npos) what = what.substr(at + 12);
    error = file.string() + ": invalid JSON: " + what;
    return false;
  }
  return true;
}

}  // namespace eng
