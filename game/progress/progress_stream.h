#pragma once
// The saved form of the progress record: a binary record stream in the MS-NRBF
// layout (header, library, one class with members and types, three int arrays
// referenced by object id, end), stored as Base64 text under "progress".
//
// Writing always produces the same canonical stream. Reading accepts the
// general shape of such streams (members in any order, extra members, arrays
// inline or by reference, system classes, nulls) and checks every byte read,
// so a damaged or hostile save yields an error text, never a crash or a huge
// allocation. Nothing here throws.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/dto_game_progress.h"

namespace game {

struct ProgressReadResult {
  std::optional<DTOGameProgress> progress;  // set on success
  std::string error;                        // what was wrong and at which byte; empty on success

  bool ok() const { return progress.has_value(); }
};

std::vector<uint8_t> WriteProgressStream(const DTOGameProgress& progress);

// The record exactly as stored (not normalised).
ProgressReadResult ReadProgressStream(std::span<const uint8_t> bytes);

// Base64 of the stream, the text kept under the "progress" key.
std::string EncodeProgress(const DTOGameProgress& progress);
ProgressReadResult DecodeProgress(std::string_view base64);

// Repairs a loaded record whose arrays have the wrong length: each such array
// is cut or padded with zeros to its game size, element 0 is owned again, and
// its selection goes back to 0 if it points past the end. Arrays of the right
// length are left exactly as stored, out-of-range selections included, so
// readers of the selections must still guard their indices.
void NormalizeProgress(DTOGameProgress& progress);

}  // namespace game
