#pragma once
// Narrow access to parsed JSON for the field readers. Field declarations are
// templates included by every component header; keeping the full JSON library
// out of them (only its forward declaration comes in) keeps game builds quick.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng {

using Json = nlohmann::json;

bool JsonIsNull(const Json& j);
bool JsonIsArray(const Json& j);
bool JsonIsObject(const Json& j);
bool JsonIsString(const Json& j);
size_t JsonSize(const Json& j);  // elements of an array, members of an object
const Json& JsonAt(const Json& j, size_t index);  // an array element
// The string of a string value; empty for anything else.
std::string JsonString(const Json& j);
// The value as compact JSON text, for messages.
std::string JsonText(const Json& j);
// "a number", "a string", "an array"... for messages.
const char* JsonTypeName(const Json& j);
// Visits members in key order; stops when fn returns false.
bool JsonForEachMember(const Json& j, const std::function<bool(const std::string&, const Json&)>& fn);
// null, "" or an empty array: how content says "none".
bool JsonIsNone(const Json& j);
// A member of an object, or null when absent.
const Json* JsonFind(const Json& j, std::string_view key);

}  // namespace eng

namespace eng {

// Reads and parses a JSON file. On failure `error` names the file and, for
// bad text, the line and column: "<file>: invalid JSON: at line 3, column 5: ...".
bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error);

}  // namespace eng
