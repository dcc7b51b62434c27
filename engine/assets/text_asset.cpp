/*
 * Reads whole files into TextAsset values, through a reader registered during static
 * initialisation.
 */
#include "engine/assets/text_asset.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/assets/asset_kinds.h"

namespace eng {
namespace {

std::shared_ptr<TextAsset> ReadText(Resources&, const std::string& name,
                                    const std::filesystem::path& file, std::string& error) {
  // Binary mode keeps line ends as stored on platforms that would translate them.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be opened";
    return nullptr;
  }
  std::stringstream text;
  // An empty file sets failbit on `text`, yet str() still gives an empty string.
  text << in.rdbuf();
  return std::make_shared<TextAsset>(TextAsset{name, text.str()});
}

[[maybe_unused]] const bool kRegistered =
    RegisterAssetKind<TextAsset>("TextAsset", {".txt", ".tsv", ".csv", ".bytes"}, "", ReadText);

}  // namespace
}  // namespace eng
