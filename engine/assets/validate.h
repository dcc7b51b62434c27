#pragma once
// A check of all content at once, for tests and tools: every template, scene,
// data asset and file of a registered asset kind (materials, textures, clips)
// under an assets folder is read in a scratch World, and every problem is
// listed, not only the first.
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// `assetsDir` holds Resources/ and Scenes/. Needs no other World alive (it
// makes its own). Returns true when `errors` stayed empty.
bool ValidateAllAssets(const std::filesystem::path& assetsDir, std::vector<std::string>& errors);
// The same with further resource roots searched after assets/Resources (the
// build's generated content); their files are checked too.
bool ValidateAllAssets(const std::filesystem::path& assetsDir,
                       const std::vector<std::filesystem::path>& extraRoots,
                       std::vector<std::string>& errors);

}  // namespace eng
