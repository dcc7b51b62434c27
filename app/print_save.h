#pragma once
// --print-save: the progress record and the settings of a data folder, as one
// JSON object on stdout, so a save can be read (and checked by scripts)
// without decoding the binary record by hand.
#include <filesystem>

namespace app {

// 0 when printed; 1 with an error line when the folder has no readable save.
// Reads only: nothing in the folder changes.
int PrintSave(const std::filesystem::path& dataDir);

}  // namespace app
