#pragma once
// --print-save: what the game would load from a data folder (the progress
// record, from the backup or a first run where the game would take it from
// there, and the settings), as one JSON object on stdout, with the file the
// record came from, so a save can be read (and checked by scripts) without
// decoding the binary record by hand.
#include <filesystem>

namespace app {

// 0 when printed. Reads only: nothing in the folder changes. What the game
// would say about a bad save is said on stderr.
int PrintSave(const std::filesystem::path& dataDir);

}  // namespace app
