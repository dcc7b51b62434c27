#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Writes RGBA8 rows, top row first, as a PNG. On failure logs an error naming
// the file and returns false.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng
