#include "engine/assets/validate.h"

#include <algorithm>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesUnder(const fs::path& dir, bool recursive) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  if (recursive) {
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) out.push_back(it->path());
  } else {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Which registered kind a file is: by a top-level JSON member for JSON kinds,
// by its ending otherwise.
const AssetKind* KindOf(const fs::path& file, const Json* doc) {
  const std::string ending = file.extension().string();
  for (const AssetKind* kind : AssetKinds::All()) {
    if (std::find(kind->extensions.begin(), kind->extensions.end(), ending) ==
        kind->extensions.end())
      continue;
    if (ending != ".json") return kind;
    if (doc && !kind->jsonKey.empty() && doc->is_object() && doc->contains(kind->jsonKey)) return kind;
  }
  return nullptr;
}

}  // namespace

bool ValidateAllAssets(const fs::path& assetsDir, std::vector<std::string>& errors) {
  return ValidateAllAssets(assetsDir, {}, errors);
}

bool ValidateAllAssets(const fs::path& assetsDir, const std::vector<fs::path>& extraRoots,
                       std::vector<std::string>& errors) {
  const size_t before = errors.size();
  if (World::Current()) {
    errors.push_back("ValidateAllAssets: another World is alive; it needs a scratch World of its own");
    return false;
  }
  LogCapture log;
  {
    World world;
    Resources& res = world.Service<Resources>();
    std::vector<fs::path> roots = {assetsDir / "Resources"};
    roots.insert(roots.end(), extraRoots.begin(), extraRoots.end());
    res.SetRoots(roots);
    res.SetScenesDir(assetsDir / "Scenes");
    auto note = [&](const std::string& error) {
      if (!error.empty() && std::find(errors.begin(), errors.end(), error) == errors.end())
        errors.push_back(error);
    };
    std::vector<std::pair<fs::path, fs::path>> files;  // (root, file)
    for (const fs::path& root : roots)
      for (const fs::path& file : FilesUnder(root, true)) files.emplace_back(root, file);
    std::set<std::string> seen;  // a name shadowed by an earlier root is read once
    // Templates are read after every data asset, as loading one may install
    // what templates refer to (a layer table names the layers they use);
    // the errors are still listed in the order of the files.
    std::vector<std::string> found(files.size());
    std::vector<std::pair<size_t, std::string>> templates;  // (file, name)
    for (size_t i = 0; i < files.size(); ++i) {
      const auto& [root, file] = files[i];
      fs::path rel = fs::relative(file, root);
      const std::string name = (rel.parent_path() / rel.stem()).generic_string();
      if (!seen.insert(file.extension().string() + ":" + name).second) continue;
      if (file.extension() == ".json") {
        Json doc;
        if (!ReadJsonFile(file, doc, found[i])) continue;
        if (const AssetKind* kind = KindOf(file, &doc))
          found[i] = res.LoadAsset(kind->type, name).error;
        else if (doc.is_object() && doc.contains("type"))
          found[i] = res.LoadDataAsset(name).error;
        else
          templates.emplace_back(i, name);
      } else if (const AssetKind* kind = KindOf(file, nullptr)) {
        found[i] = res.LoadAsset(kind->type, name).error;
      }
    }
    for (const auto& [i, name] : templates) found[i] = res.LoadTemplate(name).error;
    for (const std::string& error : found) note(error);
    for (const fs::path& file : FilesUnder(assetsDir / "Scenes", false))
      if (file.extension() == ".json") note(res.LoadSceneTemplate(file.stem().string()).error);
  }
  // Problems other modules only log (a texture that fell back to a checker,
  // a data asset complaining when enabled) count too.
  for (const LogLine& line : log.lines())
    if (line.level == LogLevel::Error &&
        std::find(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end(), line.text) ==
            errors.end())
      errors.push_back(line.text);
  return errors.size() == before;
}

}  // namespace eng
